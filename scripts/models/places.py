"""The garage showroom and the pieces of the town. Every node sits at the origin of its file;
scenes place copies. Node names are what scenes and templates refer to."""
import math

import bpy
import numpy

import kit

# --- the garage ---------------------------------------------------------------------------


def build_showroom(out_path):
    kit.reset()
    wall = kit.material("Wall", (0.5, 0.52, 0.56), 0.0, 0.75)
    pilaster = kit.material("Pilaster", (0.2, 0.21, 0.24), 0.2, 0.5)
    strip = kit.material("LightStrip", (0.9, 0.95, 1.0), 0.0, 0.3, emission=(0.85, 0.92, 1.0))
    accent = kit.material("Accent", (1.0, 0.45, 0.1), 0.0, 0.3, emission=(1.0, 0.42, 0.08))
    ceiling_mat = kit.material("Ceiling", (0.06, 0.06, 0.07), 0.0, 0.9)
    table = kit.material("Turntable", (0.14, 0.14, 0.16), 0.85, 0.28)
    ring = kit.material("TurntableRing", (0.5, 0.85, 1.0), 0.0, 0.3, emission=(0.45, 0.8, 1.0))

    half, height = 14.0, 8.0
    # Large glossy tiles from a texture: its mipmaps keep the joints between them from breaking
    # into dots in the distance, as thin strips of geometry would.
    floor_mat = kit.material("Floor", (1, 1, 1), 0.0, 0.12, image=floor_tiles())
    floor = kit.Part()
    span = 2 * half / 8.0  # the image holds 2x2 tiles of 4 m
    floor.face([(-half, 0, -half), (half, 0, -half), (half, 0, half), (-half, 0, half)], floor_mat,
               normal=(0, 1, 0), uvs=[(0, 0), (span, 0), (span, span), (0, span)])
    floor_obj = floor.obj("Floor", smooth=None)

    walls = kit.Part()
    for side in range(4):
        a = side * math.pi / 2
        c, s = math.cos(a), math.sin(a)

        def at(u, y, inward=0.0):
            # u along the wall, from one corner to the other, facing the room
            x, z = u, half - inward
            return (x * c + z * s, y, -x * s + z * c)

        inward_normal = (-s, 0, -c)
        walls.face([at(-half, 0, 0), at(half, 0, 0), at(half, height, 0), at(-half, height, 0)], wall,
                   normal=inward_normal)
        for k in range(-3, 4):
            u = k * 4.0
            p = kit.box(pilaster, (0, height / 2, 0), (0.6, height, 0.3))
            kit.rotated(p, a)
            bmesh_move(p, at(u, 0, 0.15))
            walls.add(p)
        band = kit.box(strip, (0, 0.12, 0), (2 * half - 0.4, 0.06, 0.06))
        kit.rotated(band, a)
        bmesh_move(band, at(0, 0, 0.35))
        walls.add(band)
        if side == 0:
            sign = kit.box(accent, (0, 0, 0), (10.0, 0.35, 0.08))
            kit.rotated(sign, a)
            bmesh_move(sign, at(0, 5.2, 0.05))
            walls.add(sign)
    walls_obj = walls.obj("Walls", smooth=None)

    ceiling = kit.Part()
    ceiling.face([(-half, height, -half), (half, height, -half), (half, height, half), (-half, height, half)],
                 ceiling_mat, normal=(0, -1, 0))
    for k in (-6, -2, 2, 6):
        ceiling.add(kit.box(strip, (k, height - 0.05, 0), (0.5, 0.1, 20.0)))
    ceiling_obj = ceiling.obj("Ceiling", smooth=None)

    turntable = kit.lathe(table, [(0.0, 0.0), (3.1, 0.0), (3.2, -0.02), (3.2, -0.04), (0.0, -0.04)], 64)
    # lathe turns about x: stand it up so it turns about y
    import bmesh
    from mathutils import Matrix
    bmesh.ops.rotate(turntable.bm, verts=turntable.bm.verts[:], cent=(0, 0, 0),
                     matrix=Matrix.Rotation(math.pi / 2, 3, "Y"))
    bmesh.ops.translate(turntable.bm, verts=turntable.bm.verts[:], vec=kit.G(0, 0.04, 0))
    glow = kit.lathe(ring, [(3.22, 0.0), (3.3, 0.0), (3.3, -0.03), (3.22, -0.03)], 64)
    bmesh.ops.rotate(glow.bm, verts=glow.bm.verts[:], cent=(0, 0, 0), matrix=Matrix.Rotation(math.pi / 2, 3, "Y"))
    bmesh.ops.translate(glow.bm, verts=glow.bm.verts[:], vec=kit.G(0, 0.03, 0))
    turntable.add(glow)
    turntable_obj = turntable.obj("Turntable", smooth=math.radians(30))
    kit.export(out_path, [floor_obj, walls_obj, ceiling_obj, turntable_obj])


def floor_tiles():
    """Two by two dark tiles, one a shade lighter than the other, with thin joints."""
    size = 512
    tile = size // 2
    img = numpy.ones((size, size, 4), dtype=numpy.float32)
    yy, xx = numpy.mgrid[0:size, 0:size]
    checker = ((xx // tile + yy // tile) % 2)[..., None]
    img[..., :3] = numpy.where(checker == 1, numpy.array([0.085, 0.09, 0.105]), numpy.array([0.065, 0.07, 0.082]))
    # a faint sweep across each tile, as polished stone catches light
    u, v = (xx % tile) / tile, (yy % tile) / tile
    img[..., :3] *= (0.94 + 0.06 * (u * 0.6 + v * 0.4))[..., None]
    joint = ((xx % tile) < 2) | ((yy % tile) < 2)
    img[joint, :3] = (0.02, 0.02, 0.024)
    image = bpy.data.images.new("FloorTiles", size, size, alpha=True)
    image.pixels.foreach_set(img.ravel())
    image.file_format = "PNG"
    image.pack()
    return image


def bmesh_move(part, to):
    import bmesh
    bmesh.ops.translate(part.bm, verts=part.bm.verts[:], vec=kit.G(*to))


# --- the town -----------------------------------------------------------------------------

TILE = 12.0  # a road tile's side
ROAD = 8.0  # the carriageway's width; the rest is pavement


def facade_atlas():
    """Four facades of one storey and one bay each, in a 2x2 atlas: brick with framed windows,
    pale concrete, blue glass and a shop front."""
    size = 512
    img = numpy.zeros((size, size, 4), dtype=numpy.float32)
    img[..., 3] = 1.0
    tile = size // 2
    yy, xx = numpy.mgrid[0:tile, 0:tile] / tile  # 0..1 inside a tile, y from the top

    def paint(tx, ty, wall, window, frame, win_box, mullion=False):
        t = numpy.zeros((tile, tile, 3), dtype=numpy.float32)
        t[:] = wall
        x0, y0, x1, y1 = win_box
        inside = (xx > x0) & (xx < x1) & (yy > y0) & (yy < y1)
        edge = (xx > x0 - 0.03) & (xx < x1 + 0.03) & (yy > y0 - 0.03) & (yy < y1 + 0.03) & ~inside
        t[edge] = frame
        # the window darker at the top, as a reflected sky would be
        shade = (0.75 + 0.5 * (yy - y0) / max(y1 - y0, 1e-3))[..., None]
        t[inside] = (numpy.array(window)[None, None, :] * shade)[inside]
        if mullion:
            bar = inside & (numpy.abs(xx - (x0 + x1) / 2) < 0.012)
            t[bar] = frame
        # rows of the image run bottom to top in Blender
        img[(1 - ty) * tile:(2 - ty) * tile, tx * tile:(tx + 1) * tile, :3] = t[::-1]

    brick = numpy.array([0.42, 0.17, 0.11])
    paint(0, 0, brick, [0.12, 0.16, 0.2], [0.85, 0.83, 0.78], (0.22, 0.2, 0.78, 0.72), mullion=True)
    paint(1, 0, [0.72, 0.68, 0.6], [0.1, 0.12, 0.15], [0.35, 0.33, 0.3], (0.12, 0.28, 0.88, 0.68))
    paint(0, 1, [0.2, 0.24, 0.3], [0.25, 0.38, 0.52], [0.15, 0.17, 0.2], (0.04, 0.06, 0.96, 0.94), mullion=True)
    paint(1, 1, [0.55, 0.55, 0.57], [0.35, 0.3, 0.2], [0.15, 0.15, 0.16], (0.08, 0.15, 0.92, 0.85))
    # a little grain so the walls are not flat colour
    rng = numpy.random.default_rng(7)
    img[..., :3] *= 0.92 + 0.08 * rng.random((size, size, 1), dtype=numpy.float32)
    image = bpy.data.images.new("Facades", size, size, alpha=True)
    image.pixels.foreach_set(img.ravel())
    image.file_format = "PNG"
    image.pack()
    return image


ATLAS_TILES = {"brick": (0, 0), "concrete": (1, 0), "glass": (0, 1), "shop": (1, 1)}


def facade_face(part, mat, origin, along, width, floors, storey, style, ground_style=None, normal=None):
    """A wall of bays of one atlas tile each: `along` runs across, up is +y."""
    bays = max(1, round(width / 3.2))
    bw = width / bays
    for f in range(floors):
        st = ground_style if (f == 0 and ground_style) else style
        tx, ty = ATLAS_TILES[st]
        u0, v0 = tx * 0.5, 1 - (ty + 1) * 0.5
        for b in range(bays):
            p = [origin[i] + along[i] * b * bw for i in range(3)]
            q = [origin[i] + along[i] * (b + 1) * bw for i in range(3)]
            y0, y1 = origin[1] + f * storey, origin[1] + (f + 1) * storey
            pts = [(p[0], y0, p[2]), (q[0], y0, q[2]), (q[0], y1, q[2]), (p[0], y1, p[2])]
            uvs = [(u0 + 0.002, v0 + 0.002), (u0 + 0.498, v0 + 0.002), (u0 + 0.498, v0 + 0.498),
                   (u0 + 0.002, v0 + 0.498)]
            part.face(pts, mat, normal=normal, uvs=uvs)


def building(name, facade, roof, w, d, floors, style, ground_style=None):
    storey = 3.3
    p = kit.Part()
    h = floors * storey
    hw, hd = w / 2, d / 2
    sides = [((-hw, 0, hd), (1, 0, 0), w, (0, 0, 1)), ((hw, 0, -hd), (-1, 0, 0), w, (0, 0, -1)),
             ((hw, 0, hd), (0, 0, -1), d, (1, 0, 0)), ((-hw, 0, -hd), (0, 0, 1), d, (-1, 0, 0))]
    for origin, along, width, normal in sides:
        facade_face(p, facade, origin, along, width, floors, storey, style, ground_style, normal=normal)
    p.face([(-hw, h, -hd), (hw, h, -hd), (hw, h, hd), (-hw, h, hd)], roof, normal=(0, 1, 0))
    # a parapet round the roof
    for cx, cz, sx, sz in ((0, hd - 0.15, w, 0.3), (0, -hd + 0.15, w, 0.3), (hw - 0.15, 0, 0.3, d),
                           (-hw + 0.15, 0, 0.3, d)):
        p.add(kit.box(roof, (cx, h + 0.4, cz), (sx, 0.8, sz)))
    if floors >= 5:
        p.add(kit.box(roof, (w * 0.15, h + 1.2, -d * 0.1), (w * 0.3, 2.4, d * 0.3)))
    return p.obj(name, smooth=None)


def road_straight(asphalt, pavement, kerb, paint):
    p = kit.Part()
    h = TILE / 2
    r = ROAD / 2
    p.face([(-r, 0, -h), (r, 0, -h), (r, 0, h), (-r, 0, h)], asphalt, normal=(0, 1, 0))
    for side in (-1, 1):
        x0, x1 = sorted((side * r, side * h))
        p.add(kit.box(pavement, ((x0 + x1) / 2, 0.075, 0), (x1 - x0, 0.15, TILE)))
        p.add(kit.box(kerb, (side * (r + 0.1), 0.08, 0), (0.2, 0.16, TILE)))
        # edge line
        x = side * (r - 0.35)
        p.face([(x - 0.06, 0.006, -h), (x + 0.06, 0.006, -h), (x + 0.06, 0.006, h), (x - 0.06, 0.006, h)], paint,
               normal=(0, 1, 0))
    for k in range(2):
        z0 = -h + 1.5 + k * 6.0
        p.face([(-0.08, 0.006, z0), (0.08, 0.006, z0), (0.08, 0.006, z0 + 3), (-0.08, 0.006, z0 + 3)], paint,
               normal=(0, 1, 0))
    return p


def road_cross(asphalt, pavement, kerb, paint):
    p = kit.Part()
    h = TILE / 2
    r = ROAD / 2
    p.face([(-h, 0, -r), (h, 0, -r), (h, 0, r), (-h, 0, r)], asphalt, normal=(0, 1, 0))
    for side in (-1, 1):
        p.face([(-r, 0, side * r), (r, 0, side * r), (r, 0, side * h), (-r, 0, side * h)], asphalt, normal=(0, 1, 0))
    for sx in (-1, 1):
        for sz in (-1, 1):
            c = (sx * (r + h) / 2, 0.075, sz * (r + h) / 2)
            p.add(kit.box(pavement, c, (h - r, 0.15, h - r)))
            p.add(kit.box(kerb, (sx * (r + h) / 2, 0.08, sz * (r + 0.1)), (h - r, 0.16, 0.2)))
            p.add(kit.box(kerb, (sx * (r + 0.1), 0.08, sz * (r + h) / 2), (0.2, 0.16, h - r)))
    # zebra crossings on each arm, stripes across the carriageway
    for arm in range(4):
        a = arm * math.pi / 2
        c, s = math.cos(a), math.sin(a)

        def rot(x, z):
            return (x * c + z * s, -x * s + z * c)

        for k in range(6):
            x0 = -r + 0.5 + k * 1.2
            pts = []
            for x, z in ((x0, r + 0.4), (x0 + 0.6, r + 0.4), (x0 + 0.6, r + 1.9), (x0, r + 1.9)):
                rx, rz = rot(x, z)
                pts.append((rx, 0.006, rz))
            p.face(pts, paint, normal=(0, 1, 0))
    return p


def build_city(out_path):
    kit.reset()
    atlas = facade_atlas()
    facade = kit.material("Facades", (1, 1, 1), 0.0, 0.8, image=atlas)
    roof = kit.material("Roof", (0.22, 0.22, 0.24), 0.0, 0.9)
    asphalt = kit.material("Asphalt", (0.2, 0.2, 0.215), 0.0, 0.92)
    pavement = kit.material("Pavement", (0.45, 0.45, 0.46), 0.0, 0.85)
    kerb = kit.material("Kerb", (0.62, 0.62, 0.6), 0.0, 0.8)
    paint = kit.material("RoadPaint", (0.92, 0.92, 0.88), 0.0, 0.6)
    bay_paint = kit.material("BayPaint", (0.95, 0.82, 0.1), 0.0, 0.6)
    bark = kit.material("Bark", (0.28, 0.18, 0.1), 0.0, 0.9)
    leaves = kit.material("Leaves", (0.16, 0.38, 0.12), 0.0, 0.85)
    metal = kit.material("DarkMetal", (0.12, 0.12, 0.13), 0.8, 0.4)
    lamp = kit.material("LampLight", (1.0, 0.9, 0.7), 0.0, 0.3, emission=(1.0, 0.88, 0.6))
    orange = kit.material("ConeOrange", (0.95, 0.35, 0.05), 0.0, 0.5)
    white = kit.material("White", (0.9, 0.9, 0.9), 0.0, 0.5)
    red = kit.material("BarrierRed", (0.75, 0.08, 0.06), 0.0, 0.5)
    wood = kit.material("Wood", (0.55, 0.37, 0.18), 0.0, 0.8)
    wood_dark = kit.material("WoodDark", (0.35, 0.22, 0.1), 0.0, 0.85)
    ramp_metal = kit.material("RampMetal", (0.45, 0.46, 0.48), 0.7, 0.45)
    stripe = kit.material("HazardYellow", (0.95, 0.75, 0.05), 0.0, 0.5)

    objs = []
    objs.append(road_straight(asphalt, pavement, kerb, paint).obj("Road_Straight", smooth=None))
    objs.append(road_cross(asphalt, pavement, kerb, paint).obj("Road_Cross", smooth=None))
    objs.append(building("Building_Low", facade, roof, 10, 10, 2, "brick", "shop"))
    objs.append(building("Building_Mid", facade, roof, 10, 10, 5, "concrete", "shop"))
    objs.append(building("Building_Tall", facade, roof, 10, 10, 10, "glass"))
    objs.append(building("Building_Brick", facade, roof, 10, 10, 4, "brick"))

    tree = kit.cylinder_x(bark, 0.15, 0, 2.2, segments=8)
    import bmesh
    from mathutils import Matrix
    bmesh.ops.rotate(tree.bm, verts=tree.bm.verts[:], cent=(0, 0, 0), matrix=Matrix.Rotation(math.pi / 2, 3, "Y"))
    for (x, y, z, r) in ((0, 3.0, 0, 1.4), (0.6, 3.6, 0.3, 1.0), (-0.5, 3.8, -0.3, 0.9)):
        crown = kit.Part()
        bmesh.ops.create_icosphere(crown.bm, subdivisions=2, radius=r, matrix=Matrix.Translation(kit.G(x, y, z)))
        for f in crown.bm.faces:
            f.material_index = crown.slot(leaves)
        tree.add(crown)
    objs.append(tree.obj("Tree", smooth=math.radians(50)))

    pole = kit.cylinder_x(metal, 0.08, 0, 5.5, segments=10)
    bmesh.ops.rotate(pole.bm, verts=pole.bm.verts[:], cent=(0, 0, 0), matrix=Matrix.Rotation(math.pi / 2, 3, "Y"))
    pole.add(kit.box(metal, (0, 5.45, 0.6), (0.12, 0.1, 1.3)))
    pole.add(kit.box(metal, (0, 5.35, 1.15), (0.4, 0.18, 0.6), bevel=0.03))
    pole.add(kit.box(lamp, (0, 5.25, 1.15), (0.32, 0.04, 0.5)))
    objs.append(pole.obj("Lamp", smooth=None))

    cone = kit.lathe(orange, [(0.0, 0.75), (0.04, 0.75), (0.18, 0.05), (0.18, 0.0), (0.0, 0.0)], 20)
    bmesh.ops.rotate(cone.bm, verts=cone.bm.verts[:], cent=(0, 0, 0), matrix=Matrix.Rotation(math.pi / 2, 3, "Y"))
    band = kit.lathe(white, [(0.112, 0.45), (0.142, 0.3), (0.143, 0.3), (0.113, 0.45)], 20)
    bmesh.ops.rotate(band.bm, verts=band.bm.verts[:], cent=(0, 0, 0), matrix=Matrix.Rotation(math.pi / 2, 3, "Y"))
    bmesh.ops.scale(band.bm, verts=band.bm.verts[:], vec=(1.03, 1.03, 1.0))
    cone.add(band)
    cone.add(kit.box(orange, (0, 0.02, 0), (0.45, 0.04, 0.45)))
    objs.append(cone.obj("Cone", smooth=math.radians(40)))

    barrier = kit.Part()
    for k in range(4):
        barrier.add(kit.box(red if k % 2 == 0 else white, (-1.5 + 0.5 + k * 1.0 - 0.0, 0.55, 0), (1.0, 0.5, 0.25)))
    for x in (-1.4, 1.4):
        barrier.add(kit.box(metal, (x, 0.3, 0), (0.08, 0.6, 0.08)))
        barrier.add(kit.box(metal, (x, 0.02, 0), (0.1, 0.04, 0.7)))
    objs.append(barrier.obj("Barrier", smooth=None))

    crate = kit.box(wood, (0, 0.5, 0), (1.0, 1.0, 1.0), bevel=0.03)
    for y in (0.15, 0.85):
        for side in (-1, 1):
            crate.add(kit.box(wood_dark, (0, y, side * 0.505), (1.0, 0.12, 0.02)))
            crate.add(kit.box(wood_dark, (side * 0.505, y, 0), (0.02, 0.12, 1.0)))
    objs.append(crate.obj("Crate", smooth=None))

    ramp = kit.prism(ramp_metal, [(-2.5, 0.0), (2.5, 0.0), (2.5, 1.0), (2.3, 1.0)], -1.5, 1.5, bevel=0.03)
    for x in (-1.45, 1.45):
        ramp.add(kit.prism(stripe, [(-2.45, 0.02), (2.45, 0.99), (2.45, 1.03), (-2.5, 0.04)], x - 0.05, x + 0.05))
    objs.append(ramp.obj("Ramp", smooth=None))

    for name, mat in (("ParkingBay", paint), ("ParkingBay_Target", bay_paint)):
        bay = kit.Part()
        w, l, t = 2.6, 5.2, 0.12
        for (x0, z0, x1, z1) in ((-w / 2, -l / 2, -w / 2 + t, l / 2), (w / 2 - t, -l / 2, w / 2, l / 2),
                                 (-w / 2, l / 2 - t, w / 2, l / 2)):
            bay.face([(x0, 0.007, z0), (x1, 0.007, z0), (x1, 0.007, z1), (x0, 0.007, z1)], mat, normal=(0, 1, 0))
        objs.append(bay.obj(name, smooth=None))
    kit.export(out_path, objs)
