"""The four cars and their wheels. Node names are what the car templates refer to: Body (the
painted shell, one material), Trim (lights, bumpers, grille, mirrors, window backing), Glass,
Neon (the underglow's place under the car) and Wheel_FL/FR/RL/RR (one shared wheel mesh, each
with its origin at the hub)."""
import math

import bmesh
import bpy

import kit
from kit import G

# Every wheel is made at this tyre radius; a template scales a car's wheels to its own.
WHEEL_RADIUS = 0.35
WHEEL_WIDTH = 0.24
RIM_RADIUS = 0.245


def inset(poly, m):
    """A convex polygon [(z, y)] (counter-clockwise) moved in by m on every side."""
    n = len(poly)
    lines = []
    for i in range(n):
        (z0, y0), (z1, y1) = poly[i], poly[(i + 1) % n]
        dz, dy = z1 - z0, y1 - y0
        length = math.hypot(dz, dy)
        nz, ny = -dy / length, dz / length  # inward for counter-clockwise
        lines.append(((z0 + nz * m, y0 + ny * m), (dz, dy)))
    out = []
    for i in range(n):
        (pa, da), (pb, db) = lines[i - 1], lines[i]
        den = da[0] * db[1] - da[1] * db[0]
        t = ((pb[0] - pa[0]) * db[1] - (pb[1] - pa[1]) * db[0]) / den
        out.append((pa[0] + da[0] * t, pa[1] + da[1] * t))
    return out


def clip(poly, keep):
    """The part of a polygon where keep(z) holds, for a vertical cut: keep is (z_cut, side)."""
    z_cut, side = keep
    out = []
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        ia, ib = (a[0] - z_cut) * side >= 0, (b[0] - z_cut) * side >= 0
        if ia:
            out.append(a)
        if ia != ib:
            t = (z_cut - a[0]) / (b[0] - a[0])
            out.append((z_cut, a[1] + (b[1] - a[1]) * t))
    return out


def ccw(poly):
    area = sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
               for i in range(len(poly)))
    return poly if area > 0 else list(reversed(poly))


def wheel_part(rim_mat, tyre_mat, brake_mat, design):
    """A wheel at the hub, outer face towards +x: tyre, barrel, brake disc and a rim face."""
    w = WHEEL_WIDTH / 2
    R, r = WHEEL_RADIUS, RIM_RADIUS
    p = kit.Part()
    for m in (rim_mat, tyre_mat, brake_mat):  # slots in the order templates give materials
        p.slot(m)
    tyre = [(r - 0.005, w - 0.01), (R - 0.045, w), (R - 0.012, w - 0.03), (R, w - 0.07), (R, -w + 0.07),
            (R - 0.012, -w + 0.03), (R - 0.045, -w), (r - 0.005, -w + 0.01)]
    p.add(kit.lathe(tyre_mat, tyre, 40))
    # the barrel inside the tyre, with a lip round its outer edge
    p.add(kit.lathe(rim_mat, [(r + 0.014, w + 0.004), (r + 0.004, w + 0.012), (r - 0.004, w), (r - 0.008, -w + 0.02),
                              (r - 0.012, -w + 0.03)], 40))
    p.add(kit.cylinder_x(brake_mat, 0.17, -0.07, -0.045, segments=28))
    face = {"steel": 0.05, "five": 0.07, "dish": -0.03, "multi": 0.06, "turbine": 0.055}[design]
    hub = kit.lathe(rim_mat, [(0.0, face + 0.035), (0.045, face + 0.035), (0.062, face + 0.02), (0.075, face - 0.02),
                              (0.075, -0.04)], 24)
    p.add(hub)
    if design == "steel":
        # a pressed disc with a ring of slots
        p.add(kit.lathe(rim_mat, [(0.07, face + 0.005), (0.14, face + 0.005), (0.14, face - 0.01), (0.07, face - 0.01)], 32))
        p.add(kit.lathe(rim_mat, [(0.19, face - 0.004), (r - 0.006, w - 0.01), (r - 0.006, w - 0.03),
                                  (0.19, face - 0.02)], 32))
        for k in range(8):
            a0 = 2 * math.pi * k / 8
            p.add(kit.lathe(rim_mat, [(0.135, face + 0.003), (0.195, face - 0.002), (0.195, face - 0.016),
                                      (0.135, face - 0.012)], 4, phase=a0, arc=2 * math.pi / 16, closed=False))
    elif design == "five":
        for k in range(5):
            p.add(kit.spoke(rim_mat, 2 * math.pi * k / 5, 0.06, r - 0.004, 0.075, 0.05, face + 0.01, w - 0.005, 0.04))
    elif design == "dish":
        # a deep polished lip cone from the sunken face out to the rim's edge, and six thin spokes
        p.add(kit.lathe(rim_mat, [(0.2, face), (r + 0.018, w + 0.006), (r + 0.004, w + 0.014), (0.19, face - 0.012)], 40))
        for k in range(6):
            p.add(kit.spoke(rim_mat, 2 * math.pi * k / 6 + 0.26, 0.06, 0.205, 0.05, 0.03, face + 0.005, face, 0.03))
    elif design == "multi":
        for k in range(14):
            a = 2 * math.pi * k / 14
            p.add(kit.spoke(rim_mat, a, 0.065, r - 0.004, 0.026, 0.018, face + 0.004, w - 0.01, 0.03))
        p.add(kit.lathe(rim_mat, [(0.1, face + 0.012), (0.115, face + 0.012), (0.115, face - 0.01), (0.1, face - 0.01)], 32))
    elif design == "turbine":
        for k in range(10):
            a = 2 * math.pi * k / 10
            blade = kit.spoke(rim_mat, a, 0.07, r - 0.004, 0.03, 0.085, face + 0.01, w - 0.01, 0.025)
            # lean each blade about its own radial line
            from mathutils import Matrix
            axis = G(0, math.cos(a), math.sin(a))
            bmesh.ops.rotate(blade.bm, verts=blade.bm.verts[:], cent=G(face, 0.16 * math.cos(a), 0.16 * math.sin(a)),
                             matrix=Matrix.Rotation(0.55, 3, axis))
            p.add(blade)
    return p


def wheel_materials(rim_colour=(0.78, 0.78, 0.8), metallic=0.9, roughness=0.3):
    return (kit.material("Rim", rim_colour, metallic, roughness),
            kit.material("Tyre", (0.035, 0.035, 0.037), 0.0, 0.85),
            kit.material("Brake", (0.32, 0.31, 0.3), 0.8, 0.45))


def wheel_object(name, design, mats):
    return wheel_part(*mats, design).obj(name, smooth=math.radians(40))


CARS = [
    # The hatch: short, upright tail, tall glasshouse.
    dict(file="hatch", paint=(0.8, 0.08, 0.06), length=3.9, width=1.76, radius=0.31, base=2.46, track=0.74,
         body=[(-1.95, 0.24), (1.93, 0.24), (1.97, 0.56), (1.82, 0.74), (1.2, 0.9), (-1.9, 0.95), (-1.98, 0.62)],
         glass=dict(width=1.5, belt=0.9, rear=(-1.86, -1.66), front=(0.28, 1.18), roof=1.47, pillar=-0.55),
         head=(0.68, 1.88), tail=(0.82, -1.96), spoiler=False, bed=None),
    # The saloon: long bonnet, a boot behind the cabin.
    dict(file="saloon", paint=(0.08, 0.22, 0.7), length=4.7, width=1.86, radius=0.33, base=2.8, track=0.79,
         body=[(-2.34, 0.25), (2.33, 0.25), (2.37, 0.58), (2.2, 0.76), (1.45, 0.9), (-1.55, 0.97), (-2.3, 0.95),
               (-2.38, 0.62)],
         glass=dict(width=1.56, belt=0.92, rear=(-1.55, -0.9), front=(0.45, 1.38), roof=1.42, pillar=-0.2),
         head=(0.7, 2.3), tail=(0.84, -2.35), spoiler=False, bed=None),
    # The pick-up: tall, a cab and an open bed.
    dict(file="pickup", paint=(0.92, 0.66, 0.08), length=5.2, width=2.0, radius=0.42, base=3.2, track=0.85,
         body=[(-2.6, 0.45), (2.56, 0.45), (2.6, 0.88), (2.48, 1.1), (1.6, 1.18), (-2.6, 1.18), (-2.63, 0.8)],
         glass=dict(width=1.76, belt=1.15, rear=(-0.42, -0.38), front=(0.6, 1.5), roof=1.9, pillar=0.15),
         head=(0.95, 2.55), tail=(0.95, -2.61), spoiler=False, bed=(-2.5, -0.5, 0.8)),
    # The sports car: low wedge, long fastback, a wing.
    dict(file="racer", paint=(0.06, 0.6, 0.25), length=4.4, width=1.96, radius=0.34, base=2.62, track=0.83,
         body=[(-2.2, 0.2), (2.18, 0.2), (2.22, 0.34), (2.05, 0.46), (0.9, 0.74), (-2.1, 0.8), (-2.23, 0.56)],
         glass=dict(width=1.5, belt=0.74, rear=(-1.72, -0.5), front=(0.12, 1.02), roof=1.16, pillar=None),
         head=(0.4, 2.08), head_size=(0.44, 0.06, 0.16), tail=(0.7, -2.2), spoiler=True, bed=None),
]


def build_car(car, out_path):
    kit.reset()
    paint = kit.material("Body", car["paint"], 0.3, 0.35)
    trim_black = kit.material("Plastic", (0.09, 0.09, 0.1), 0.0, 0.55)
    chrome = kit.material("Chrome", (0.9, 0.9, 0.92), 1.0, 0.15)
    head = kit.material("Headlight", (0.9, 0.9, 0.85), 0.0, 0.2, emission=(0.95, 0.93, 0.8))
    tail = kit.material("Taillight", (0.6, 0.02, 0.02), 0.0, 0.3, emission=(0.75, 0.02, 0.01))
    interior = kit.material("Interior", (0.02, 0.02, 0.025), 0.0, 0.9)
    glass_mat = kit.material("Glass", (0.15, 0.2, 0.25), 0.0, 0.05, alpha=0.6)
    neon_mat = kit.material("Neon", (0.0, 0.0, 0.0), 0.0, 1.0)

    L, W, R = car["length"], car["width"], car["radius"]
    s = R / WHEEL_RADIUS
    hubs = [(side * car["track"], R, end * car["base"] / 2) for end in (1, -1) for side in (-1, 1)]

    # --- the painted shell: lower body with wheel arches, and the cabin on top
    body = kit.prism(paint, ccw(car["body"]), -W / 2, W / 2, bevel=0.07, segments=3)
    g = car["glass"]
    gw = g["width"]
    cabin_profile = ccw([(g["rear"][0], g["belt"] - 0.06), (g["front"][1], g["belt"] - 0.06), (g["front"][0], g["roof"]),
                         (g["rear"][1], g["roof"])])
    cabin = kit.prism(paint, cabin_profile, -gw / 2, gw / 2, bevel=0.06, segments=3)
    body_obj = body.obj("Lower")
    # wheel arches: a pocket cut from each side over each wheel
    cutters = []
    for x, y, z in hubs:
        side = 1 if x > 0 else -1
        inner = x - side * 0.26
        c = kit.cylinder_x(paint, R + 0.07, min(inner, side * (W / 2 + 0.2)), max(inner, side * (W / 2 + 0.2)), y, z, 40)
        cutters.append(c.obj("cutter", smooth=None))
    for c in cutters:
        mod = body_obj.modifiers.new("arch", "BOOLEAN")
        mod.object = c
        mod.operation = "DIFFERENCE"
        mod.solver = "EXACT"
        bpy.context.view_layer.objects.active = body_obj
        bpy.ops.object.modifier_apply(modifier=mod.name)
    if car["bed"]:
        z0, z1, floor = car["bed"]
        c = kit.box(paint, (0, floor + 0.5, (z0 + z1) / 2), (W - 0.16, 1.0, z1 - z0)).obj("cutter", smooth=None)
        mod = body_obj.modifiers.new("bed", "BOOLEAN")
        mod.object = c
        mod.operation = "DIFFERENCE"
        mod.solver = "EXACT"
        bpy.context.view_layer.objects.active = body_obj
        bpy.ops.object.modifier_apply(modifier=mod.name)
        cutters.append(c)
    for c in cutters:
        bpy.data.objects.remove(c)
    # the cabin joins after the cuts: the exact boolean wants one closed surface
    shell = kit.Part()
    shell.bm.from_mesh(body_obj.data)
    shell.slot(paint)
    bpy.data.objects.remove(body_obj)
    shell.add(cabin)
    if car["spoiler"]:
        shell.add(kit.box(paint, (0, 0.98, -2.0), (W - 0.16, 0.04, 0.32), bevel=0.015))
    body_obj = shell.obj("Body")

    # --- trim: lights, bumpers, grille, mirrors, arch liners and the dark behind the windows
    trim = kit.Part()
    hy, hz = car["head"]
    ty, tz = car["tail"]
    for side in (-1, 1):
        trim.add(kit.box(head, (side * (W / 2 - 0.27), hy, hz), car.get("head_size", (0.36, 0.11, 0.12)),
                         bevel=0.02))
        trim.add(kit.box(tail, (side * (W / 2 - 0.22), ty, tz), (0.34, 0.1, 0.08), bevel=0.015))
        trim.add(kit.box(trim_black, (side * (gw / 2 + 0.09), g["belt"] + 0.05, g["front"][1] - 0.12),
                         (0.16, 0.1, 0.06), bevel=0.015))
        # skirt between the arches
        trim.add(kit.box(trim_black, (side * (W / 2 - 0.02), car["body"][0][1] + 0.04, 0),
                         (0.05, 0.09, car["base"] - 2 * R - 0.25), bevel=0.01))
    y0 = car["body"][0][1]
    front_z = max(z for z, _ in car["body"])
    rear_z = min(z for z, _ in car["body"])
    trim.add(kit.box(trim_black, (0, y0 + 0.1, front_z - 0.02), (W - 0.04, 0.2, 0.12), bevel=0.03))
    trim.add(kit.box(trim_black, (0, y0 + 0.1, rear_z + 0.02), (W - 0.04, 0.2, 0.12), bevel=0.03))
    trim.add(kit.box(trim_black, (0, hy - 0.02, hz + 0.01), (W - 0.9, 0.12, 0.08), bevel=0.01))
    trim.add(kit.box(chrome, (0.45, y0 + 0.06, rear_z + 0.0), (0.09, 0.07, 0.12), bevel=0.01))
    for x, y, z in hubs:
        side = 1 if x > 0 else -1
        liner = kit.lathe(trim_black, [(R + 0.05, -0.22 * side), (R + 0.05, 0.2 * side)], 32, x=x,
                          phase=-0.15, arc=math.pi + 0.3, closed=False)
        bmesh.ops.translate(liner.bm, verts=liner.bm.verts[:], vec=G(0, y, z))
        for f in liner.bm.faces:
            f.normal_flip()  # seen from below, inside the arch
        trim.add(liner)
    if car["spoiler"]:
        for side in (-1, 1):
            trim.add(kit.box(trim_black, (side * 0.6, 0.86, -2.0), (0.05, 0.2, 0.14)))
    if car["bed"]:
        z0, z1, floor = car["bed"]
        trim.add(kit.box(trim_black, (0, floor + 0.01, (z0 + z1) / 2), (W - 0.16, 0.02, z1 - z0)))

    # windows: the side glass split by a pillar, windscreen and rear window
    glass = kit.Part()
    side_poly = inset(cabin_profile, 0.075)
    pieces = [side_poly]
    if g["pillar"] is not None:
        pieces = [clip(side_poly, (g["pillar"] + 0.05, 1)), clip(side_poly, (g["pillar"] - 0.05, -1))]
    for side in (-1, 1):
        for piece in pieces:
            x = side * (gw / 2 + 0.004)
            glass.face([(x, y, z) for z, y in piece], glass_mat, normal=(side, 0, 0))
            trim.face([(x - side * 0.002, y, z) for z, y in piece], interior, normal=(side, 0, 0))

    def slope(a, b, sign):
        """A pane on the cabin's sloped face between a=(z, y) and b, facing out."""
        (za, ya), (zb, yb) = a, b
        dz, dy = zb - za, yb - ya
        n = math.hypot(dz, dy)
        uz, uy = dz / n, dy / n
        m = 0.075
        a2, b2 = (za + uz * m, ya + uy * m), (zb - uz * m, yb - uy * m)
        nz, ny = uy * sign, -uz * sign
        if ny < 0:
            nz, ny = -nz, -ny
        for part, mat, off in ((glass, glass_mat, 0.008), (trim, interior, 0.004)):
            hw = gw / 2 - m
            part.face([(-hw, a2[1] + ny * off, a2[0] + nz * off), (hw, a2[1] + ny * off, a2[0] + nz * off),
                       (hw, b2[1] + ny * off, b2[0] + nz * off), (-hw, b2[1] + ny * off, b2[0] + nz * off)],
                      mat, normal=(0, ny, nz))

    slope((g["front"][1], g["belt"]), (g["front"][0], g["roof"]), 1)
    slope((g["rear"][0], g["belt"]), (g["rear"][1], g["roof"]), -1)

    trim_obj = trim.obj("Trim")
    glass_obj = glass.obj("Glass", smooth=None)
    neon = kit.Part()
    # under the floor pan, between the wheels, so the tube itself hides under the car
    hx, hz2 = car["track"] - 0.25, car["base"] / 2 - R - 0.1
    neon.face([(-hx, 0.06, -hz2), (hx, 0.06, -hz2), (hx, 0.06, hz2), (-hx, 0.06, hz2)], neon_mat, normal=(0, 1, 0))
    neon_obj = neon.obj("Neon", smooth=None)

    # --- wheels: one mesh, linked to four nodes at the hubs; the left ones turned to face out
    mats = wheel_materials()
    first = wheel_object("Wheel_FL", "steel", mats)
    wheels = [first]
    names = {(-1, 1): "Wheel_FL", (1, 1): "Wheel_FR", (-1, -1): "Wheel_RL", (1, -1): "Wheel_RR"}
    for x, y, z in hubs:
        key = (1 if x > 0 else -1, 1 if z > 0 else -1)
        o = first if names[key] == "Wheel_FL" else bpy.data.objects.new(names[key], first.data)
        if o is not first:
            bpy.context.scene.collection.objects.link(o)
            wheels.append(o)
        o.location = G(x, y, z)
        o.scale = (s, s, s)
        o.rotation_euler = (0, 0, math.pi if x < 0 else 0)
    kit.export(out_path, [body_obj, trim_obj, glass_obj, neon_obj] + wheels)


RIMS = [("steel", "steel"), ("sport", "five"), ("gold", "dish"), ("black", "multi"), ("lime", "turbine")]
RIM_LOOKS = {"steel": ((0.78, 0.78, 0.8), 0.9, 0.35), "sport": ((0.85, 0.1, 0.1), 0.6, 0.3),
             "gold": ((0.95, 0.72, 0.25), 1.0, 0.25), "black": ((0.04, 0.04, 0.045), 0.4, 0.35),
             "lime": ((0.45, 0.95, 0.15), 0.5, 0.3)}


def build_rim(name, design, out_path):
    kit.reset()
    colour, metallic, roughness = RIM_LOOKS[name]
    o = wheel_object("Wheel", design, wheel_materials(colour, metallic, roughness))
    kit.export(out_path, [o])
