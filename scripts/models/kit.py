"""Building blocks for the game's models, in the game's axes: +x right, +y up, +z forward, metres.

Blender is +z up and faces -y; the glTF exporter then turns that into +y up, and the game mirrors
x on loading. G() maps a game point to the Blender point that ends up there.
"""
import math

import bmesh
import bpy
from mathutils import Vector


def G(x, y, z):
    return Vector((-x, -z, y))


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def material(name, colour, metallic=0.0, roughness=0.5, emission=None, alpha=1.0, image=None):
    """One material per name per file; every one drawn from the front only."""
    m = bpy.data.materials.get(name)
    if m:
        return m
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    m.use_backface_culling = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (colour[0], colour[1], colour[2], 1.0)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if emission:
        bsdf.inputs["Emission"].default_value = (emission[0], emission[1], emission[2], 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    if alpha < 1.0:
        bsdf.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
    if image is not None:
        tex = m.node_tree.nodes.new("ShaderNodeTexImage")
        tex.image = image
        m.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    return m


class Part:
    """The triangles of one node, with a material slot per material used."""

    def __init__(self):
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.slots = []

    def slot(self, mat):
        if mat not in self.slots:
            self.slots.append(mat)
        return self.slots.index(mat)

    def face(self, points, mat, normal=None, uvs=None):
        """A polygon of game points; turned to face `normal` (game axes) when given."""
        verts = [self.bm.verts.new(G(*p)) for p in points]
        f = self.bm.faces.new(verts)
        f.material_index = self.slot(mat)
        if uvs:
            for loop, uv in zip(f.loops, uvs):
                loop[self.uv].uv = uv
        if normal is not None:
            f.normal_update()
            if f.normal.dot(G(*normal)) < 0:
                f.normal_flip()
        return f

    def add(self, other):
        """Takes another part's geometry, keeping its materials."""
        mesh = bpy.data.meshes.new("tmp")
        other.bm.to_mesh(mesh)
        remap = [self.slot(m) for m in other.slots]
        start = len(self.bm.faces)
        self.bm.from_mesh(mesh)
        self.bm.faces.ensure_lookup_table()
        for f in list(self.bm.faces)[start:]:
            f.material_index = remap[f.material_index] if remap else 0
        bpy.data.meshes.remove(mesh)
        other.bm.free()

    def bevel(self, width, segments=3, angle=None):
        edges = self.bm.edges[:]
        if angle is not None:
            edges = [e for e in edges if len(e.link_faces) == 2 and e.calc_face_angle(0) > angle]
        bmesh.ops.bevel(self.bm, geom=edges, offset=width, segments=segments, profile=0.5,
                        affect="EDGES", clamp_overlap=True)

    def outward(self):
        bmesh.ops.recalc_face_normals(self.bm, faces=self.bm.faces[:])

    def obj(self, name, smooth=math.radians(35), location=(0, 0, 0)):
        """The node: its mesh smoothed below `smooth` degrees between faces."""
        mesh = bpy.data.meshes.new(name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for m in self.slots:
            mesh.materials.append(m)
        for p in mesh.polygons:
            p.use_smooth = smooth is not None
        if smooth is not None:
            mesh.use_auto_smooth = True
            mesh.auto_smooth_angle = smooth
        o = bpy.data.objects.new(name, mesh)
        o.location = G(*location)
        bpy.context.scene.collection.objects.link(o)
        return o


def box(mat, centre, size, bevel=0.0, segments=2):
    """An axis-aligned box in game axes."""
    p = Part()
    cx, cy, cz = centre
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    c = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    quads = [((0, 1, 3, 2), (-1, 0, 0)), ((4, 6, 7, 5), (1, 0, 0)), ((0, 4, 5, 1), (0, -1, 0)),
             ((2, 3, 7, 6), (0, 1, 0)), ((0, 2, 6, 4), (0, 0, -1)), ((1, 5, 7, 3), (0, 0, 1))]
    verts = [p.bm.verts.new(G(*q)) for q in c]
    for idx, n in quads:
        f = p.bm.faces.new([verts[i] for i in idx])
        f.material_index = p.slot(mat)
    p.outward()
    if bevel > 0:
        p.bevel(bevel, segments)
    return p


def prism(mat, profile, x0, x1, bevel=0.0, segments=3, top_scale=1.0, top_from=None):
    """A side profile [(z, y), ...] pulled across from x0 to x1. Points above `top_from` are drawn
    in by top_scale towards the middle, for a roof that leans in."""
    p = Part()
    mid = (x0 + x1) / 2

    def at(x, z, y):
        if top_from is not None and y > top_from:
            x = mid + (x - mid) * top_scale
        return p.bm.verts.new(G(x, y, z))

    left = [at(x0, z, y) for z, y in profile]
    right = [at(x1, z, y) for z, y in profile]
    n = len(profile)
    s = p.slot(mat)
    for ring in (left, right):
        p.bm.faces.new(ring).material_index = s
    for i in range(n):
        j = (i + 1) % n
        p.bm.faces.new([left[i], left[j], right[j], right[i]]).material_index = s
    p.outward()
    if bevel > 0:
        p.bevel(bevel, segments)
    return p


def lathe(mat, profile, segments=32, x=0.0, phase=0.0, arc=2 * math.pi, closed=True):
    """A surface turned about the x axis from [(radius, x offset), ...]."""
    p = Part()
    s = p.slot(mat)
    rings = []
    count = segments if closed else segments + 1
    for k in range(count):
        a = phase + arc * k / segments
        ca, sa = math.cos(a), math.sin(a)
        rings.append([p.bm.verts.new(G(x + ox, r * ca, r * sa)) for r, ox in profile])
    steps = segments if closed else segments
    for k in range(steps):
        a, b = rings[k], rings[(k + 1) % count]
        for i in range(len(profile) - 1):
            quad = [a[i], a[i + 1], b[i + 1], b[i]]
            if len({v.co.to_tuple(5) for v in quad}) < 3:
                continue
            try:
                p.bm.faces.new(quad).material_index = s
            except ValueError:
                pass
    bmesh.ops.remove_doubles(p.bm, verts=p.bm.verts[:], dist=1e-5)
    p.outward()
    return p


def cylinder_x(mat, radius, x0, x1, y=0.0, z=0.0, segments=24, caps=True):
    prof = [(0.0, 0.0), (radius, 0.0), (radius, x1 - x0), (0.0, x1 - x0)] if caps else \
        [(radius, 0.0), (radius, x1 - x0)]
    p = lathe(mat, prof, segments, x=x0)
    if y or z:
        bmesh.ops.translate(p.bm, verts=p.bm.verts[:], vec=G(0, y, z))
    return p


def spoke(mat, angle, r0, r1, w0, w1, xa0, xa1, t):
    """A tapered bar from radius r0 to r1 at `angle` about the x axis, its face at x = xa0 near
    the hub and xa1 at the rim, t thick."""
    ca, sa = math.cos(angle), math.sin(angle)
    # radial direction (y, z) = (ca, sa); sideways (-sa, ca)
    def pt(r, w, x):
        return (x, r * ca - w * sa, r * sa + w * ca)
    c = []
    for (r, w, xf) in ((r0, w0, xa0), (r1, w1, xa1)):
        for side in (-1, 1):
            for depth in (0, -t):
                c.append(pt(r, side * w / 2, xf + depth))
    p = Part()
    verts = [p.bm.verts.new(G(*q)) for q in c]
    s = p.slot(mat)
    for idx in ((0, 2, 6, 4), (1, 5, 7, 3), (0, 4, 5, 1), (2, 3, 7, 6), (0, 1, 3, 2), (4, 6, 7, 5)):
        p.bm.faces.new([verts[i] for i in idx]).material_index = s
    p.outward()
    return p


def rotated(part, angle_y):
    """Turns a part about the game's y axis (Blender's z)."""
    from mathutils import Matrix
    bmesh.ops.rotate(part.bm, verts=part.bm.verts[:], cent=(0, 0, 0), matrix=Matrix.Rotation(angle_y, 3, "Z"))
    return part


def export(path, objects):
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True, export_apply=True,
                              export_yup=True, export_texcoords=True, export_normals=True,
                              export_materials="EXPORT", export_colors=False, export_cameras=False,
                              export_lights=False, export_animations=False, export_extras=False,
                              export_draco_mesh_compression_enable=False)
