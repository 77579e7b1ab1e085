"""Run by scripts/gen-models inside Blender: writes every model of the game under the folder
given after "--"."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cars  # noqa: E402

out = sys.argv[sys.argv.index("--") + 1]
only = sys.argv[sys.argv.index("--") + 2:] if len(sys.argv) > sys.argv.index("--") + 2 else None


def wanted(name):
    return not only or any(name.startswith(o) for o in only)


for d in ("cars", "rims"):
    os.makedirs(os.path.join(out, d), exist_ok=True)
for car in cars.CARS:
    if wanted("cars/" + car["file"]):
        cars.build_car(car, os.path.join(out, "cars", car["file"] + ".glb"))
for name, design in cars.RIMS:
    if wanted("rims/" + name):
        cars.build_rim(name, design, os.path.join(out, "rims", name + ".glb"))

import places  # noqa: E402

for d in ("garage", "city"):
    os.makedirs(os.path.join(out, d), exist_ok=True)
if wanted("garage"):
    places.build_showroom(os.path.join(out, "garage", "showroom.glb"))
if wanted("city"):
    places.build_city(os.path.join(out, "city", "kit.glb"))
