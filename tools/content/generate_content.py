#!/usr/bin/env python3
"""Writes the game's content: settings, prefabs, scenes and the six location levels.

Run from the repository root:

    python3 tools/content/generate_content.py           # check, then (re)write content/
    python3 tools/content/generate_content.py --check   # check, and compare with content/

    python3 tools/content/generate_content.py --schema-from build/cargotown
                                                        # first refresh the schema
    python3 tools/content/generate_content.py --schema FILE   # check against another schema

Before anything is written the generated trees are checked against the component classes
as the game describes them (`cargotown --describe`, kept in tools/content/schema.json, which
a test keeps equal to the binary's output): every required field is present, no runtime
state is set, values have the declared kinds and ranges, every reference resolves to a node
(with a component the field accepts), every button call names a registered method. The
camera framing of the map and of the factory scene is checked by projecting the important
points the way engine/camera.cpp does.

Only the standard library is used and the output is deterministic.
"""

import copy
import json
import math
import random
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"
sys.path.insert(0, str(ROOT / "tools" / "models"))
from palettes import PALETTES, hex_rgb  # noqa: E402

SCREEN_W, SCREEN_H = 1080, 1920
LOCATIONS = 6
FACTORIES_PER_LOCATION = 5
HOUSE_SLOTS = 5
UPPER_ROAD_MIN_X = -13.0  # the office's upper road serves houses beyond this world x
BUILDINGS_LAYER = 8
BALLOON_LAYER = 9


# ---------------------------------------------------------------------------------------
# Tree helpers
# ---------------------------------------------------------------------------------------

def node(name, components=None, children=None, position=None, rotation=None, scale=None,
         tag=None, layer=None, active=None):
    n = {"name": name}
    if tag is not None:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if position is not None:
        n["position"] = list(position)
    if rotation is not None:
        n["rotation"] = list(rotation)
    if scale is not None:
        n["scale"] = list(scale)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def instance(prefab, name, position=None, rotation=None, active=None, components=None):
    n = {"name": name, "prefab": prefab}
    if active is not None:
        n["active"] = active
    if position is not None:
        n["position"] = list(position)
    if rotation is not None:
        n["rotation"] = list(rotation)
    if components:
        n["components"] = components
    return n


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def call(target, method):
    return {"target": target, "method": method}


def label(text, anchor=None, pos=None, size=None):
    fields = {"text": text}
    if anchor is not None:
        fields["anchor"] = [anchor[0], anchor[1], 0]
    if pos is not None:
        fields["anchoredPosition"] = [pos[0], pos[1], 0]
    if size is not None:
        fields["size"] = [size[0], size[1], 0]
    return comp("Label", **fields)


def widget_fields(anchor=None, pos=None, size=None):
    fields = {}
    if anchor is not None:
        fields["anchor"] = [anchor[0], anchor[1], 0]
    if pos is not None:
        fields["anchoredPosition"] = [pos[0], pos[1], 0]
    if size is not None:
        fields["size"] = [size[0], size[1], 0]
    return fields


def image(sprite, anchor=None, pos=None, size=None, color=None, raycast=None):
    fields = {"sprite": sprite}
    fields.update(widget_fields(anchor, pos, size))
    if color is not None:
        fields["color"] = list(color)
    if raycast is not None:
        fields["raycastTarget"] = raycast
    return comp("Image", **fields)


def fill_image(sprite, anchor=None, pos=None, size=None, fill=None, color=None):
    fields = {"sprite": sprite}
    fields.update(widget_fields(anchor, pos, size))
    if color is not None:
        fields["color"] = list(color)
    if fill is not None:
        fields["fillAmount"] = fill
    return comp("FillImage", **fields)


def button(anchor=None, pos=None, size=None, on_click=None, interactable=None):
    fields = widget_fields(anchor, pos, size)
    if interactable is not None:
        fields["interactable"] = interactable
    fields["onClick"] = on_click or []
    return comp("Button", **fields)


def sprite(asset, size, motion=None):
    """A picture of the icon set standing in the world, `size` units tall, facing the camera."""
    fields = {"asset": asset, "size": size}
    if motion is not None:
        fields["motion"] = motion
    return comp("Sprite", **fields)


def world_canvas():
    return comp("Canvas", screenSpace=False)


def waypoints(name, points, joins=None):
    """A road: a node whose children are its points, in driving order; `joins` names the roads
    it continues ("from") or leads into ("to")."""
    return node(name, components=[comp("RoadPath", **(joins or {}))],
                children=[node("P%d" % i, position=p) for i, p in enumerate(points)])


def mesh(name, tint=None, scale=None, motion=None):
    """The look of a node: a model of content/models (tools/models/generate_models.py), with an
    optional drawn-only motion ("vehicle", "pop")."""
    fields = {"mesh": name}
    if motion is not None:
        fields["motion"] = motion
    if tint is not None:
        fields["tint"] = list(tint)
    if scale is not None:
        fields["scale"] = list(scale)
    return comp("MeshRenderer", **fields)


def atmosphere(palette, haze_start=70, haze_end=160):
    sky = hex_rgb(palette["sky"]) + (1,)
    return comp("Atmosphere", sky=sky, bounce=hex_rgb(palette["bounce"]) + (1,),
                haze=tuple(min(1.0, v * 1.04 + 0.03) for v in sky[:3]) + (1,),
                hazeStart=haze_start, hazeEnd=haze_end)


def relative_road(name, points, origin, joins=None):
    """A road below a node placed at `origin`, from points in level coordinates."""
    return waypoints(name, [sub(p, origin) for p in points], joins)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def delivery_bar(path, name, position, sprite="bar_delivery", with_canvas=True, work_puffs=None):
    """A DeliveryCanvas node: <name>/Progress (background) holding <name>/Progress/Bar;
    `work_puffs` is the path of the emitter that puffs over the building as it loads."""
    comps = [world_canvas()] if with_canvas else []
    fields = {"workPuffs": work_puffs} if work_puffs else {}
    comps.append(comp("DeliveryCanvas",
                      bar=path + "/Progress/Bar",
                      progressBar=path + "/Progress",
                      particleCoin=path + "/CoinParticles",
                      particleResource=path + "/ResourceParticles", **fields))
    return node(name, components=comps, position=position, children=[
        node("Progress", components=[image("bar_background", size=(150, 26))], children=[
            node("Bar", components=[fill_image(sprite, size=(144, 20), fill=0)]),
        ]),
        node("CoinParticles", components=[comp("ParticleEmitter", effect="coins")]),
        node("ResourceParticles", components=[comp("ParticleEmitter", effect="packages")]),
    ])


# ---------------------------------------------------------------------------------------
# Balance tables
# ---------------------------------------------------------------------------------------

# Entry i: the factory level at which the factory gets its (i + 1)-th truck. The last entry
# lies above every level a factory can reach.
FACTORY_NEW_TRUCK_LEVELS = [0, 10, 25, 50, 75, 100, 150, 200, 300, 400, 500, 1000]
MAX_FACTORY_LEVEL = 400
# Managers come from rewarded ads, and each level multiplies both a factory's loading and its
# truckloads by 1.2; a low cap keeps the ads a shortcut rather than the way on.
MAX_MANAGER_LEVEL = 3
# Cumulative deliveries that complete each of the five city stages.
CITY_DELIVERIES_LEVELS = [10, 25, 45, 70, 100]
# Each location's production goal, in truckloads of its production factory at level 0 (whose
# truckload doubles every location). The city ladder is the same everywhere, so the goal is
# what makes every location take a little longer than the one before.
PRODUCTION_TRUCKLOADS = [15, 450, 2200, 8000, 17500, 37000]
PRODUCTION_AMOUNT_LEVELS = [t * 2 * 2 ** n for n, t in enumerate(PRODUCTION_TRUCKLOADS)]

# The money a location starts with (the first one starts with the save's 100), and the
# factor its buy prices get: the starting money over the first location's.
STARTING_MONEY = [100, 1500, 25000, 335000, 4150000, 51250000]
PRICE_SCALE = [m // STARTING_MONEY[0] for m in STARTING_MONEY]
# What a delivery earns, and the factor on every level price (office and factories): the two
# grow together, so an upgrade costs the same number of deliveries in every location.
INCOME_MULTIPLIER = [1, 12, 200, 2500, 30000, 375000]
PRICE_MULTIPLIER = INCOME_MULTIPLIER

LOCATION_TITLES = ["Farmland", "Harbor", "Timberland", "Canyon", "Highlands", "Glacier Bay"]
FACTORY_TITLES = [
    ["Grain Farm", "Dairy", "Orchard", "Bakery", "Brickworks"],
    ["Fishery", "Cannery", "Rope Works", "Shipyard", "Cement Plant"],
    ["Sawmill", "Paper Mill", "Resin Works", "Furniture Shop", "Lumber Yard"],
    ["Quarry", "Pottery", "Glassworks", "Copper Mine", "Steel Mill"],
    ["Tea Farm", "Textile Mill", "Coal Mine", "Foundry", "Stoneworks"],
    ["Ice Works", "Fish Farm", "Oil Rig", "Chemical Plant", "Power Plant"],
]
# The colour each factory's goods show in on its trucks.
GOODS_COLOURS = [
    ["#f2c94c", "#f4f4f0", "#e0403a", "#c8874a", "#b8503a"],
    ["#8fb8d0", "#c8ccd4", "#d8b878", "#a87a50", "#b8b8b0"],
    ["#c89058", "#f4f0e0", "#e0a030", "#9a6a44", "#d8a868"],
    ["#b0aca4", "#c8683a", "#8fd0e8", "#d07840", "#7a808a"],
    ["#7ab060", "#c070b0", "#3a3e44", "#e07030", "#a8a8a0"],
    ["#d8f0fa", "#f08a6a", "#2a2a30", "#8ad04a", "#f2d040"],
]
PRODUCTION_ICONS = ["icon_bricks", "icon_cement", "icon_planks", "icon_steel", "icon_stone",
                    "icon_energy"]

# The first location's factories; the fifth one supplies the town parking.
#   buy price, truck capacity, truck speed (units/s), production (truckloads/s),
#   unloading (truckloads/s), upgrade price (before the location's price factor), manager
#   upgrade price. The level prices are steep enough that a new player's first town takes about
#   a quarter of an hour.
BASE_FACTORIES = [
    dict(buyPrice=50, capacity=1, speed=4.0, production=0.5, unloading=1.0, upgrade=30, manager=100),
    dict(buyPrice=150, capacity=2, speed=4.5, production=0.4, unloading=1.0, upgrade=90, manager=300),
    dict(buyPrice=400, capacity=4, speed=5.0, production=0.33, unloading=1.0, upgrade=240, manager=800),
    dict(buyPrice=1000, capacity=8, speed=5.5, production=0.25, unloading=1.0, upgrade=600, manager=2000),
    dict(buyPrice=250, capacity=2, speed=5.0, production=0.4, unloading=1.0, upgrade=150, manager=500),
]
PRODUCTION_FACTORY = 4


def factory_params(location, i):
    base = BASE_FACTORIES[i]
    scale = PRICE_SCALE[location]
    pace = 1.0 + 0.1 * location
    if i == PRODUCTION_FACTORY:
        # The production goal doubles every location; so does the production truckload.
        capacity = base["capacity"] * 2 ** location
    else:
        capacity = base["capacity"] * (1.0 + 0.25 * location)
    return dict(
        buyPrice=base["buyPrice"] * scale,
        basicCapacity=round(capacity, 3),
        basicSpeed=round(base["speed"] * pace, 3),
        basicProductionSpeed=round(base["production"] * pace, 3),
        basicUnloadingSpeed=round(base["unloading"] * pace, 3),
        basicUpgradePrice=base["upgrade"],
        basicManagerUpgradePrice=base["manager"] * scale,
    )


# ---------------------------------------------------------------------------------------
# Level layout (level coordinates; a level is instantiated at the world origin)
# ---------------------------------------------------------------------------------------

OFFICE_SIZE = (6, 4, 6)
FACTORY_SIZE = (4, 4, 4)
# The factory row south of the office, left to right on screen; a zig-zag, so that the buy
# signs of neighbours do not overlap.
FACTORY_POSITIONS = {
    4: (-14, 0, -13),  # the production factory, on the side of the town parking
    0: (-7, 0, -17),
    1: (0, 0, -13),
    2: (7, 0, -17),
    3: (14, 0, -13),
}
# Where each normal factory's trucks unload, along the office's south wall.
OFFICE_DOCKS = {0: (-2.4, 0, -4.5), 1: (-0.8, 0, -4.5), 2: (0.8, 0, -4.5), 3: (2.4, 0, -4.5)}
FACTORY_LANE_FORWARD_Z = -8.0
FACTORY_LANE_BACK_Z = -9.5

# City roads. The avenue north of the office: forward lane x = +1, back lane x = -1.
# The lower road: west along z = 7 (forward) / 5.5 (back), then north along the west avenue
# x = -14 (forward) / -12.5 (back).
OFFICE_DOOR_OUT = (1, 0, 3.5)
OFFICE_DOOR_IN = (-1, 0, 3.5)
AVENUE_FORWARD_X, AVENUE_BACK_X = 1.0, -1.0
WEST_FORWARD_X, WEST_BACK_X = -14.0, -12.5
LOWER_FORWARD_Z, LOWER_BACK_Z = 7.0, 5.5

# The five house slots in stage order; slots 0, 2 and 4 east of the west avenue (upper
# road), slots 1 and 3 west of it (lower road).
HOUSE_SLOTS_POS = [(6, 0, 12), (-19, 0, 14), (-5, 0, 20), (-19, 0, 25), (7, 0, 28)]
HOUSE_STAGE_NAMES = ["Foundation", "Frame", "Walls", "Finished"]
TOWN_PARKING_POS = (-19, 0, 1)
CITY_ENVIRONMENT = [("Square", (-3, 0, 9)), ("Park", (8, 0, 19)), ("Trees", (-9, 0, 28)),
                    ("Fountain", (-9, 0, 16)), ("Stadium", (2, 0, 34))]


def house_roads(slot_pos):
    """Entrance and exit points of a city house (level coordinates)."""
    x, _, z = slot_pos
    if x > UPPER_ROAD_MIN_X:
        dock_x = x - 2.5 if x > 0 else x + 2.5
        entrance = [(AVENUE_FORWARD_X, 0, z), (dock_x, 0, z)]
        exit_ = [(dock_x, 0, z - 0.5), (AVENUE_BACK_X, 0, z - 0.5)]
    else:
        dock_x = x + 2.5
        entrance = [(WEST_FORWARD_X, 0, z), (dock_x, 0, z)]
        exit_ = [(dock_x, 0, z - 0.5), (WEST_BACK_X, 0, z - 0.5)]
    return entrance, exit_


def office_roads():
    forward_up = [OFFICE_DOOR_OUT, (AVENUE_FORWARD_X, 0, 9)]
    back_up = [(AVENUE_BACK_X, 0, 9), OFFICE_DOOR_IN]
    forward_down = [OFFICE_DOOR_OUT, (AVENUE_FORWARD_X, 0, LOWER_FORWARD_Z),
                    (WEST_FORWARD_X, 0, LOWER_FORWARD_Z)]
    back_down = [(WEST_BACK_X, 0, LOWER_BACK_Z), (AVENUE_BACK_X, 0, LOWER_BACK_Z), OFFICE_DOOR_IN]
    return forward_up, back_up, forward_down, back_down


def parking_roads():
    """The town parking: reached by the office's lower road, and by the production
    factory's own road from the south."""
    px, _, pz = TOWN_PARKING_POS
    entrance = [(px + 2, 0, LOWER_FORWARD_Z), (px + 2, 0, pz + 1.5)]
    exit_ = [(px + 2.5, 0, pz + 1.5), (px + 2.5, 0, LOWER_BACK_Z), (WEST_BACK_X, 0, LOWER_BACK_Z)]
    return entrance, exit_


def factory_roads(i):
    fx, _, fz = FACTORY_POSITIONS[i]
    parking = (fx, 0, fz + 2.5)
    if i == PRODUCTION_FACTORY:
        px, _, pz = TOWN_PARKING_POS
        unload = (px, 0, pz - 2)
        forward = [parking, (fx, 0, FACTORY_LANE_FORWARD_Z), (px, 0, FACTORY_LANE_FORWARD_Z), unload]
        back = [unload, (px - 1.5, 0, pz - 2), (px - 1.5, 0, FACTORY_LANE_BACK_Z),
                (fx, 0, FACTORY_LANE_BACK_Z), parking]
    else:
        dock = OFFICE_DOCKS[i]
        forward = [parking, (fx, 0, FACTORY_LANE_FORWARD_Z), (dock[0], 0, FACTORY_LANE_FORWARD_Z), dock]
        back = [dock, (dock[0], 0, FACTORY_LANE_BACK_Z), (fx, 0, FACTORY_LANE_BACK_Z), parking]
    return forward, back


# ---------------------------------------------------------------------------------------
# Prefabs
# ---------------------------------------------------------------------------------------

def build_core():
    n = FACTORIES_PER_LOCATION
    return node("Core", children=[
        node("PlayerData", components=[comp("PlayerData")]),
        node("GameData", components=[comp(
            "GameData",
            factoryNewTruckLevels=FACTORY_NEW_TRUCK_LEVELS,
            cityDeliveriesLevels=CITY_DELIVERIES_LEVELS,
            productionAmountLevels=[float(v) for v in PRODUCTION_AMOUNT_LEVELS],
            factories=[None] * n)]),
        node("GameHelper", components=[comp("GameHelper")]),
        # The consent popup goes with the ad manager, which shows it in the first scene.
        node("SDKManager", components=[comp("Canvas", screenSpace=True),
                                       comp("SDKManager", termsPopup="SDKManager/TermsPopup")],
             children=[build_terms_popup("SDKManager")]),
        build_audio_controller(),
    ])


# The clips the audio backend synthesises, by the effect that plays them.
EFFECT_CLIPS = {"buyFactorySound": "coin", "balloonCathedSound": "pop", "upgradeFactorySound": "whoosh",
                "stepReadySound": "ding", "factoryReadySound": "levelup", "levelCompleteSound": "fanfare"}


def build_audio_controller():
    """The sound player: three effect sources, the music and its own sound switch, which sits in
    the top strip between the balance and the boosts in both scenes."""
    path = "AudioController"
    switch = (0, 0)
    return node(path, components=[
        comp("Canvas", screenSpace=True),
        comp("AudioController", audioSource=path + "/AudioSource", factorySource=path + "/FactorySource",
             popupSource=path + "/PopupSource", bgMusic=path + "/BgMusic", soundOnBtn=path + "/SoundOnBtn",
             soundOffBtn=path + "/SoundOffBtn", **EFFECT_CLIPS),
    ], children=[
        node("AudioSource", components=[comp("AudioSource")]),
        node("FactorySource", components=[comp("AudioSource")]),
        node("PopupSource", components=[comp("AudioSource")]),
        node("BgMusic", components=[comp("AudioSource", clip="music", loop=True, volume=0.35)]),
        hud_icon_button("SoundOffBtn", [call(path, "AudioController.SoundOff")], (655, 110), "icon_sound_on"),
        hud_icon_button("SoundOnBtn", [call(path, "AudioController.SoundOn")], (655, 110), "icon_sound_off",
                        active=False),
    ])


# The trucks of factories, of the office and of the production factory look apart.
TRUCK_PREFABS = {"prefabs/truck": "truck_factory", "prefabs/office_truck": "truck_office",
                 "prefabs/production_truck": "truck_production"}


def build_truck(body_mesh):
    # The cargo rides on the body, so that it bobs and turns with it.
    return node("Truck", components=[comp("Truck", package="Body/Package")], children=[
        node("Body", components=[mesh(body_mesh, motion="vehicle")], children=[
            node("Package", position=(0, 0.55, -0.38), active=False, components=[mesh("cargo")]),
        ]),
    ])


def build_progress_step():
    # Steps are placed by x along the city bar, which runs from 110 to 900 px of its group.
    return node("ProgressStep", components=[image("progress_step", anchor=(0, 0.5), size=(10, 52))])


# ---------------------------------------------------------------------------------------
# The world map scene
# ---------------------------------------------------------------------------------------

# Both scenes are framed for a 9:16 screen; a taller one widens the view so no side is cut.
CAMERA_FIT_ASPECT = 9 / 16
WORLD_CAMERA_POS = (0, 44, -31)
WORLD_CAMERA_ROT = (55, 0, 0)
# Where each location's mark (and the entry marker) stands, on the top of its island.
MARK_POSITIONS = [(-8, 0.6, -14), (7, 0.6, -7), (-7, 0.6, 0), (8, 0.6, 7), (-6, 0.6, 14), (4, 0.6, 26)]
# The island's centre from its mark, the landmark on it, and its title in front of it.
REGION_FROM_MARK = (-1.2, -0.6, 0.6)
LANDMARK_ON_REGION = (-2.2, 0.6, 1.6)
TITLE_ON_REGION = (0, 0.2, -5.8)
REGION_SCALE = 0.8
MARKER_CAPTION_HEIGHT = 6.5
WORLD_TITLE_SIZE = (280, 58)


def region_centre(i):
    return add(MARK_POSITIONS[i], REGION_FROM_MARK)


def build_world():
    s = REGION_SCALE
    regions, trail = [], []
    for i, title in enumerate(LOCATION_TITLES):
        key = PALETTES[i]["key"]
        regions.append(node("Region%d" % i, position=region_centre(i), children=[
            node("Island", components=[mesh("map_region_" + key, scale=(s, s, s))]),
            node("Landmark", position=LANDMARK_ON_REGION, rotation=(0, 20, 0),
                 components=[mesh("factory_%s_0" % key, scale=(0.55, 0.55, 0.55))]),
            node("Title", components=[world_canvas()], position=TITLE_ON_REGION,
                 children=[node("Text", components=[label(title, size=WORLD_TITLE_SIZE)])]),
        ]))
    # Stepping stones over the water from each island to the next.
    for i in range(LOCATIONS - 1):
        a, b = region_centre(i), region_centre(i + 1)
        for k in range(1, 4):
            t = 0.2 + 0.6 * k / 4
            trail.append(node("Step%d_%d" % (i, k), position=(a[0] + (b[0] - a[0]) * t, -0.45,
                                                              a[2] + (b[2] - a[2]) * t),
                              components=[mesh("map_step")]))
    rng = random.Random(271)
    sea = []
    while len(sea) < 14:
        p = (round(rng.uniform(-17, 17), 1), -0.45, round(rng.uniform(-26, 34), 1))
        if all(dist((p[0], p[2]), (q[0], q[2])) > 7.5 for q in map(region_centre, range(LOCATIONS))):
            kind = "map_boat" if len(sea) % 5 == 0 else "map_wave"
            sea.append(node("Sea%d" % len(sea), position=p, rotation=(0, rng.randrange(0, 360, 30), 0),
                            components=[mesh(kind)]))
    views = []
    for i in range(LOCATIONS):
        # Only the current location's view is shown: its glow, and a lock on every later one.
        locks = [node("Lock%d" % j, position=MARK_POSITIONS[j], components=[mesh("map_lock", scale=(1.3, 1.3, 1.3))])
                 for j in range(i + 1, LOCATIONS)]
        views.append(node("Location%d" % i, active=(i == 0), children=[
            node("Highlight", position=sub(region_centre(i), (0, region_centre(i)[1], 0)),
                 components=[mesh("map_highlight", scale=(s, 1, s))]),
            node("Locks", children=locks),
        ]))
    marks = [node("Mark%d" % i, position=p, active=False, children=[
        node("Flag", position=(0.6, 0, 0.4), components=[mesh("map_flag", scale=(1.5, 1.5, 1.5))]),
    ]) for i, p in enumerate(MARK_POSITIONS)]
    return node("World", children=[
        instance("prefabs/core", "Core"),
        node("Main Camera", components=[comp("Camera", fieldOfView=60.0, isMain=True, fitAspect=CAMERA_FIT_ASPECT)],
             position=WORLD_CAMERA_POS, rotation=WORLD_CAMERA_ROT),
        node("WorldController", components=[comp(
            "WorldController", levels="Map/Levels", factories="Map/Marks",
            newFactoryBtn="Map/EntryMarker", notice="HUD/Notice", noticeText="HUD/Notice/Card/Text")]),
        node("Map", components=[atmosphere(dict(sky="#9fd8f4", bounce="#d8c898"), 90, 200)], children=[
            node("Regions", children=regions),
            node("Trail", children=trail),
            node("Sea", children=sea),
            node("Levels", children=views),
            node("Marks", children=marks),
            node("EntryMarker", tag="AddFactoryBtn", layer=0, position=MARK_POSITIONS[0],
                 components=[comp("SphereCollider", radius=3.2),
                             mesh("map_marker", scale=(1.2, 1.2, 1.2))],
                 children=[
                     node("Caption", components=[world_canvas()], position=(0, MARKER_CAPTION_HEIGHT, 0), children=[
                         node("Text", components=[label("PLAY", size=(200, 70))]),
                     ]),
                 ]),
        ]),
        node("Seasons", components=[comp("Controller", spring="Seasons/Spring", winter="Seasons/Winter")],
             children=[
                 node("Spring", children=[node("Meadows", components=[mesh("map_sea")]), node("Blossoms")]),
                 node("Winter", active=False, children=[node("Snow"), node("Ice", components=[mesh("map_sea_ice")])]),
             ]),
        # What the player is told about the save, from the first screen on.
        node("HUD", components=[comp("Canvas", screenSpace=True)], children=[notice_toast()]),
    ])


# ---------------------------------------------------------------------------------------
# The factory scene
# ---------------------------------------------------------------------------------------

FACTORY_CAMERA_POS = (0, 55, -45)
FACTORY_CAMERA_ROT = (48, 0, 0)

TUTORIAL_TEXTS = [
    "Tap the sign to buy your first factory",
    "Wait for the first truck to bring goods to the office",
    "Tap the factory to upgrade it",
    "Tap the office to upgrade it",
    "Make 12 deliveries to grow the town",
    "Well done! Keep the town growing",
]


def final_tutorial_lines(location):
    """Labels keep to one line, so the text comes in lines."""
    return ["The town of %s is built!" % LOCATION_TITLES[location],
            "Buy the %s and bring" % FACTORY_TITLES[location][PRODUCTION_FACTORY],
            "its goods to the town parking."]


# Colours of the interface kit, RGBA in 0..1.
INK = (0.16, 0.18, 0.26, 1)        # dark text on cards
INK_SOFT = (0.42, 0.45, 0.55, 1)
GAIN = (0.18, 0.62, 0.25, 1)       # the green of a gain
WHITE = (1, 1, 1, 1)


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return widget_fields(anchor, pos, size)


def text(value, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 60), align=None, color=None):
    c = label(value, anchor=anchor, pos=pos, size=size)
    if align is not None:
        c["align"] = align
    if color is not None:
        c["color"] = list(color)
    return c


def stretch_image(sprite, color=None, raycast=None):
    c = comp("Image", sprite=sprite, stretch=True)
    if color is not None:
        c["color"] = list(color)
    if raycast is not None:
        c["raycastTarget"] = raycast
    return c


def locked_cover(pos=None, size=None, stretch=False):
    """The button of a cover over a locked control: never interactable, so a press on it is
    refused and answered with the reason."""
    if stretch:
        return comp("Button", stretch=True, interactable=False, onClick=[])
    return button(pos=pos, size=size, interactable=False)


def pill(name, on_click, anchor, pos, size, caption=None, sprite=None, children=(), active=None,
         tag=None):
    """A button: a pill drawn by the button itself, or the picture `sprite` behind it."""
    comps = [comp("Button", onClick=on_click, **rect(anchor, pos, size))]
    if sprite:
        comps.append(comp("Image", sprite=sprite, **rect(anchor, pos, size)))
    kids = list(children)
    if caption is not None:
        kids.insert(0, node("Caption", components=[text(caption, size=(size[0] - 30, size[1] * 0.5), color=WHITE)]))
    return node(name, components=comps, children=kids, active=active, tag=tag)


def hud_icon_button(name, on_click, pos, icon, active=None):
    """A white icon of the top strip on a dark round plate: legible over grass and snow alike."""
    return pill(name, on_click, (0, 0), pos, (150, 150), sprite="icon_plate", active=active,
                children=[node("Icon", components=[image(icon, size=(104, 104))])])


def close_button(name, on_click):
    """The close cross at the right end of a card's title bar."""
    return pill(name, on_click, (1, 0.5), (-85, 0), (150, 150), sprite="icon_close")


def popup(name, card_size, children, comps=(), anchor=(0.5, 0.5), pos=(0, 0), active=False, title=None,
          close=None, on_shown=None, on_back=None, bar_extra=()):
    """A panel on the panel stack: a dimmed full-screen layer holding a rounded card."""
    card_children = []
    if title is not None:
        bar = [node("Title", components=[text(title, size=(card_size[0] - 360, 80), color=WHITE)])]
        if close is not None:
            bar.append(close_button(close[0], [close[1]]))
        bar += list(bar_extra)
        card_children.append(node("TitleBar", components=[comp("Image", sprite="card_title",
                                                                **rect((0.5, 0), (0, 60), (card_size[0], 120)))],
                                  children=bar))
    card_children += children
    card = node("Card", components=[comp("Image", sprite="card", raycastTarget=True,
                                         **rect(anchor, pos, card_size))], children=card_children)
    panel = comp("Panel")
    if on_back is None and close is not None:
        on_back = [close[1]]  # the back key closes a popup as its close button does
    if on_shown:
        panel["onShown"] = on_shown
    if on_back:
        panel["onBack"] = on_back
    return node(name, components=[panel] + list(comps), children=[card], active=active)


def sheet(name, height, children, comps=(), title=None, close=None, on_back=None, bar_extra=()):
    """An upgrade panel rising from the bottom edge."""
    return popup(name, (1032, height), children, comps, anchor=(0.5, 1), pos=(0, -24 - height / 2),
                 title=title, close=close, on_back=on_back, bar_extra=bar_extra)


def buy_amount_button(name, on_click):
    """The x1 / x10 / Max switch at the left end of an upgrade panel's title bar."""
    return pill(name, on_click, (0, 0.5), (85, 0), (150, 150), caption="x1")


BOOST_SIZE = (160, 150)


def boost_button(name, tag, method, icon, caption, pos, mc):
    """A boost's button and its running block; the code reads the button's last child label
    and the block's first one."""
    right = (1, 0)
    return [
        pill(name, [call(mc, "MainController." + method)], right, pos, BOOST_SIZE, sprite="btn_video", tag=tag,
             children=[
                 node("Icon", components=[image(icon, anchor=(0.5, 0.5), pos=(-40, -10), size=(64, 64))]),
                 node("Video", components=[image("icon_video", pos=(0, 40), size=(40, 32))]),
                 node("Multiplier" if tag == "MoneyUpBtn" else "Offer",
                      components=[text(caption, pos=(30, -10), size=(96, 60), color=INK)]),
             ]),
        node(name.replace("Btn", "Block"), tag=tag.replace("Btn", "Block"),
             components=[image("block_boost", anchor=right, pos=pos, size=BOOST_SIZE)], children=[
                 node("Timer", components=[text("03:00", pos=(0, 36), size=(150, 60), color=WHITE)]),
                 node("Icon", components=[image(icon, pos=(0, -22), size=(56, 56))]),
             ]),
    ]


FACTORY_PARAMS = [("Capacity", "icon_package", "Capacity", "CapacityNew"),
                  ("Truck speed", "icon_speed", "Speed", "SpeedNew"),
                  ("Production", "icon_factory", "ProductionSpeed", "ProductionSpeedNew"),
                  ("Unloading", "icon_unload", "UnloadingSpeed", "UnloadingSpeedNew")]

DEPARTMENTS = [  # row field, button field, method, node name, caption, icon
    ("wrapping", "wrappingBtn", "UpgradeWrapping", "Wrapping", "Wrapping", "icon_gift"),
    ("trucksAmount", "trucksBtn", "UpgradeTrucks", "Trucks", "Trucks", "icon_truck"),
    ("stock", "stockBtn", "UpgradeStock", "Stock", "Stock", "icon_warehouse"),
    ("loader", "loaderBtn", "UpgradeLoader", "Loader", "Loaders", "icon_loader"),
    ("workers", "workersBtn", "UpgradeWorkers", "Workers", "Workers", "icon_workers"),
    ("truckEngine", "engineBtn", "UpgradeEngine", "Engine", "Truck engine", "icon_speed"),
    ("vacuumPackaging", "vacuumBtn", "UpgradeVacuum", "Vacuum", "Vacuum packing", "icon_package"),
]


def manager_block(path, target, prefix, hire_price_label, pos_y):
    """The manager card of a panel; `target` is the panel component's path.method prefix."""
    rv = [call(path, target + ".UpgradeManagerRV")]
    return node("Manager", components=[comp("Image", sprite="card_inner", **rect((0.5, 0), (0, pos_y), (980, 200)))],
                children=[
        node("ManagerPhoto", components=[image("icon_manager", anchor=(0, 0.5), pos=(95, 0), size=(130, 130))]),
        node("ManagerCaption", components=[text("Manager", anchor=(0, 0.5), pos=(330, -60), size=(240, 60),
                                                align="left", color=INK_SOFT)]),
        node("ManagerLevel", components=[text("Lvl.1", anchor=(0, 0.5), pos=(330, 0), size=(240, 60),
                                              align="left", color=INK)]),
        node("ManagerMultiplier", components=[text("x1.00", anchor=(0, 0.5), pos=(330, 60), size=(240, 60),
                                                   align="left", color=GAIN)]),
        pill(prefix + "ManagerUpgradeBtn", rv, (1, 0.5), (-180, 0), (320, 160), sprite="btn_video", children=[
            node("Icon", components=[image("icon_video", pos=(-100, 0), size=(56, 46))]),
            node("Text", components=[text("Upgrade", pos=(30, 0), size=(220, 64), color=INK)]),
        ]),
        pill(prefix + "HireManagerBtn", rv, (1, 0.5), (-180, 0), (320, 160), sprite="btn_video", children=[
            node("Icon", components=[image("icon_video", pos=(-100, -40), size=(50, 40))]),
            node("Text", components=[text("Hire", pos=(30, -40), size=(180, 60), color=INK)]),
            # A video hires the manager: no price of money to show.
            node(hire_price_label, components=[text("FREE", pos=(0, 36), size=(290, 80), color=INK)]),
        ]),
        # A lock's cover is a control that refuses every press: the game says why.
        node(prefix + "ManagerHidePanel", components=[stretch_image("cover"), locked_cover(stretch=True)], children=[
            node("Lock", components=[image("icon_lock", pos=(-300, 0), size=(70, 70))]),
            node("Text", components=[text("Unlocks after the tutorial", pos=(60, 0), size=(640, 62), color=WHITE)]),
        ]),
    ])


def build_factory_panel(hud, mc):
    path = hud + "/FactoryPanel"
    card = path + "/Card"
    rows = []
    for i, (caption, icon, value, gain) in enumerate(FACTORY_PARAMS):
        rows.append(node(value + "Row", components=[comp("Image", sprite="row", **rect((0.5, 0), (0, 420 + i * 96), (980, 84)))],
                         children=[
            node("Icon", components=[image(icon, anchor=(0, 0.5), pos=(60, 0), size=(60, 60))]),
            node("Caption", components=[text(caption, anchor=(0, 0.5), pos=(290, 0), size=(340, 62), align="left",
                                             color=INK)]),
            node(value, components=[text("0.0", anchor=(1, 0.5), pos=(-330, 0), size=(200, 62), align="right",
                                         color=INK)]),
            node(gain, components=[text("+0.00", anchor=(1, 0.5), pos=(-110, 0), size=(190, 62), align="right",
                                        color=GAIN)]),
        ]))
    children = [
        node("TitleBlock", components=[comp("Image", sprite="", **rect((0.5, 0), (0, 60), (760, 110)))]),
        node("LevelRow", components=[comp("Image", sprite="", **rect((0.5, 0), (0, 200), (980, 90)))], children=[
            node("LevelCaption", components=[text("Level", anchor=(0, 0.5), pos=(110, 0), size=(200, 62), align="left",
                                                  color=INK_SOFT)]),
            node("FactoryLevel", components=[text("0", anchor=(0, 0.5), pos=(310, 0), size=(140, 80), align="left",
                                                  color=INK)]),
            node("NextTruckCaption", components=[text("Next truck at level", anchor=(1, 0.5), pos=(-380, 0),
                                                      size=(440, 62), align="right", color=INK_SOFT)]),
            node("NextCarLevel", components=[text("10", anchor=(1, 0.5), pos=(-75, 0), size=(110, 64), align="right",
                                                  color=INK)]),
        ]),
        node("TruckRow", components=[comp("Image", sprite="", **rect((0.5, 0), (0, 300), (980, 70)))], children=[
            node("TruckIcon", components=[image("icon_truck", anchor=(0, 0.5), pos=(60, 0), size=(64, 64))]),
            node("TruckBar", components=[fill_image("bar_truck", anchor=(0, 0.5), pos=(530, 0), size=(820, 40), fill=0)]),
        ]),
        *rows,
        pill("FactoryUpgradeBtn", [call(path, "FactoryUpgradePanel.UpgradeFactory")], (0.5, 0), (0, 880), (600, 170),
             children=[
                 node("Caption", components=[text("UPGRADE", pos=(0, -36), size=(400, 60), color=WHITE)]),
                 node("UpgradePrice", components=[text("<sprite index=0> $0", pos=(0, 34), size=(520, 80), color=WHITE)]),
             ]),
        manager_block(path, "FactoryUpgradePanel", "Factory", "ManagerHirePrice", 1090),
        node("TutorialHideBlock", active=False),
    ]
    m = card + "/Manager/"
    panel = comp(
        "FactoryUpgradePanel", mainController=mc, titleBlock=card + "/TitleBlock",
        factoryLevelText=card + "/LevelRow/FactoryLevel", nexCarLevel=card + "/LevelRow/NextCarLevel",
        progressMask=card + "/TruckRow/TruckBar",
        capacity=card + "/CapacityRow/Capacity", capacityNew=card + "/CapacityRow/CapacityNew",
        speed=card + "/SpeedRow/Speed", speedNew=card + "/SpeedRow/SpeedNew",
        productionSpeed=card + "/ProductionSpeedRow/ProductionSpeed",
        productionSpeedNew=card + "/ProductionSpeedRow/ProductionSpeedNew",
        unloadingSpeed=card + "/UnloadingSpeedRow/UnloadingSpeed",
        unloadingSpeedNew=card + "/UnloadingSpeedRow/UnloadingSpeedNew",
        upgradePrice=card + "/FactoryUpgradeBtn/UpgradePrice",
        managerPhoto=m + "ManagerPhoto", managerLevel=m + "ManagerLevel",
        managerMultiplier=m + "ManagerMultiplier", managerHirePrice=m + "FactoryHireManagerBtn/ManagerHirePrice",
        factoryUpgradeBtn=card + "/FactoryUpgradeBtn", managerUpgradeBtn=m + "FactoryManagerUpgradeBtn",
        hireManagerBtn=m + "FactoryHireManagerBtn", managerHidePanel=m + "FactoryManagerHidePanel",
        tutorialHideBlock=card + "/TutorialHideBlock", managerUpgradePrice=None,
        buyAmountBtn=card + "/TitleBar/FactoryBuyAmountBtn", buyAmountText=card + "/TitleBar/FactoryBuyAmountBtn/Caption")
    # The title bar sits behind the factory's own title object.
    bar = node("TitleBar", components=[comp("Image", sprite="card_title", **rect((0.5, 0), (0, 60), (1032, 120)))],
               children=[close_button("CloseFactoryBtn", [call(hud, "GameGUI.CloseFactoryInfo")]),
                         buy_amount_button("FactoryBuyAmountBtn", [call(path, "FactoryUpgradePanel.SwitchBuyAmount")])])
    return sheet("FactoryPanel", 1300, [bar] + children, comps=[panel],
                 on_back=[call(hud, "GameGUI.CloseFactoryInfo")])


def build_shop_panel(hud, mc):
    path = hud + "/ShopPanel"
    card = path + "/Card"
    rows = []
    fields = {}
    for i, (row_field, btn_field, method, name, caption, icon) in enumerate(DEPARTMENTS):
        row_path = card + "/" + name
        rows.append(node(name, components=[
            comp("Image", sprite="row", **rect((0.5, 0), (0, 230 + i * 166), (980, 156))),
            comp("ShopParam", gain=row_path + "/Gain", progressMask=row_path + "/Progress",
                 upgradeBtn=row_path + "/" + name + "Btn", upgradePrice=row_path + "/Price"),
        ], children=[
            node("Icon", components=[image(icon, anchor=(0, 0.5), pos=(62, 0), size=(72, 72))]),
            node("Caption", components=[text(caption, anchor=(0, 0.5), pos=(280, -36), size=(320, 62), align="left",
                                             color=INK)]),
            node("Gain", components=[text("+0%", anchor=(0, 0.5), pos=(580, -36), size=(160, 62), align="right",
                                          color=GAIN)]),
            node("Progress", components=[fill_image("bar_department", anchor=(0, 0.5), pos=(400, 40), size=(560, 26),
                                                    fill=0)]),
            pill(name + "Btn", [call(path, "ShopUpgradePanel." + method)], (1, 0.5), (-140, 0), (260, 150)),
            # Beside the button, not on it: at the cap the button goes and the price stays.
            node("Price", components=[text("<sprite index=0> $0", anchor=(1, 0.5), pos=(-140, 0), size=(240, 80),
                                           color=INK)]),
        ]))
        fields[row_field] = row_path
        fields[btn_field] = row_path + "/" + name + "Btn"
    m = card + "/Manager/"
    panel = comp("ShopUpgradePanel", mainController=mc, gameGUI=hud, **fields,
                 managerPhoto=m + "ManagerPhoto", managerLevel=m + "ManagerLevel",
                 managerMultiplier=m + "ManagerMultiplier", managerUpgradeBtn=m + "ShopManagerUpgradeBtn",
                 hireManagerBtn=m + "ShopHireManagerBtn", managerHidePanel=m + "ShopManagerHidePanel",
                 managerUpgradePrice=None, managerHirePrice=m + "ShopHireManagerBtn/ShopHirePrice",
                 buyAmountBtn=card + "/TitleBar/ShopBuyAmountBtn", buyAmountText=card + "/TitleBar/ShopBuyAmountBtn/Caption")
    return sheet("ShopPanel", 1620, rows + [manager_block(path, "ShopUpgradePanel", "Shop", "ShopHirePrice", 1400)],
                 comps=[panel], title="Office", close=("CloseShopBtn", call(hud, "GameGUI.CloseShowInfo")),
                 on_back=[call(hud, "GameGUI.CloseShowInfo")],
                 bar_extra=[buy_amount_button("ShopBuyAmountBtn", [call(path, "ShopUpgradePanel.SwitchBuyAmount")])])


def build_hud(hud, mc):
    top = (0, 0)
    money_bar = node("MoneyBar", components=[comp("Image", sprite="hud_plate", **rect(top, (218, 110), (404, 180)))],
                     children=[
        node("MoneyIcon", components=[image("icon_coin", anchor=(0, 0.5), pos=(62, -30), size=(80, 80))]),
        node("TotalMoney", components=[text("$100", anchor=(0, 0.5), pos=(250, -40), size=(290, 84), align="left"),
                                       comp("Counter", icon="HUD/MoneyBar/MoneyIcon")]),
        node("DeliveryMoney", components=[text("$5/<sprite index=0>", anchor=(0, 0.5), pos=(210, 44), size=(370, 80),
                                               align="left")]),
    ])
    bar_group = rect((0.5, 0), (0, 256), (1032, 76))
    counter_plate = (250, 58)
    construction = node("ConstructionProgress", components=[comp("Image", sprite="hud_plate", **bar_group)], children=[
        node("CityIcon", components=[image("icon_city", anchor=(0, 0.5), pos=(55, 0), size=(60, 60))]),
        node("CityBar", components=[fill_image("bar_city", anchor=(0, 0.5), pos=(505, 0), size=(790, 40), fill=0)]),
        node("ProgressSteps", components=[comp("Image", sprite="", stretch=True)]),
        node("CounterPlate", components=[image("counter_plate", anchor=(0, 0.5), pos=(505, 0), size=counter_plate)]),
        node("DeliveriesAmount", components=[text("0 / %d" % CITY_DELIVERIES_LEVELS[-1], anchor=(0, 0.5), pos=(505, 0),
                                                  size=(400, 64))]),
    ])
    production = node("ProductionProgress", active=False, components=[comp("Image", sprite="hud_plate", **bar_group)],
                      children=[
        node("ProductionIcon", components=[image(PRODUCTION_ICONS[0], anchor=(0, 0.5), pos=(55, 0), size=(60, 60))]),
        node("ProductionBar", components=[fill_image("bar_production", anchor=(0, 0.5), pos=(505, 0), size=(790, 40),
                                                     fill=0)]),
        node("CounterPlate", components=[image("counter_plate", anchor=(0, 0.5), pos=(505, 0), size=counter_plate)]),
        node("ProductionAmount", components=[text("0 / %d" % PRODUCTION_AMOUNT_LEVELS[0], anchor=(0, 0.5),
                                                  pos=(505, 0), size=(400, 64))]),
    ])
    boosts = (boost_button("MoneyUpBtn", "MoneyUpBtn", "MoneyUpRV", "icon_money_up", "2X", (-265, 110), mc)
              + boost_button("SpeedUpBtn", "SpeedUpBtn", "SpeedUpRV", "icon_speed_up", "03:00", (-95, 110), mc))
    bottom = (0.5, 1)
    tap_speed = node("TapSpeedBtn", components=[
        comp("Button", onClick=[call(mc, "MainController.TapTapSpeed")], **rect(bottom, (0, -150), (330, 170))),
        comp("TapSpeedBtn", btnText="HUD/TapSpeedBtn/Caption", valueText="HUD/TapSpeedBtn/Value",
             value="HUD/TapSpeedBtn/Value", bar="HUD/TapSpeedBtn/Bar"),
    ], children=[
        node("Background", components=[comp("Image", sprite="btn_tap", stretch=True)]),
        node("Bar", components=[fill_image("bar_tap", pos=(0, 55), size=(280, 22), fill=0)]),
        node("Caption", components=[text("TAP!", pos=(0, -12), size=(280, 80))]),
        # Beside the caption, which moves left while a bonus runs.
        node("Value", active=False, components=[text("1.00X", pos=(80, -12), size=(150, 64))]),
    ])
    money_rv = pill("MoneyRVBtn", [call(mc, "MainController.MoneyBtnRV")], (0, 1), (170, -150), (290, 150),
                    sprite="btn_video", tag="MoneyRVBtn", children=[
        node("Icon", components=[image("icon_video", pos=(-80, -38), size=(56, 46))]),
        node("Free", components=[text("FREE", pos=(30, -38), size=(150, 60), color=INK)]),
        node("Amount", components=[text("$0", pos=(0, 32), size=(260, 80), color=INK)]),
    ])
    debug = [
        node("DebugMoneyBtn", components=[
            comp("MoneyButton", money=1000.0),
            comp("Button", onClick=[call("HUD/DebugMoneyBtn", "MoneyButton.AddMoney")],
                 **rect((1, 1), (-110, -250), (200, 84))),
        ], children=[node("Text", components=[text("+$1000", size=(180, 50))])]),
        node("DebugDeliveriesBtn", components=[
            comp("MoneyButton", money=0.0),
            comp("Button", onClick=[call("HUD/DebugDeliveriesBtn", "MoneyButton.AddDeliveries")],
                 **rect((1, 1), (-110, -150), (200, 84))),
        ], children=[node("Text", components=[text("+100 deliveries", size=(180, 44))])]),
    ]

    welcome = popup("WelcomePanel", (900, 780), [
        node("WelcomeTitle", components=[text("Welcome back!", pos=(0, -290), size=(760, 90), color=INK)]),
        node("WelcomeText", components=[text("Your reward for the time away", pos=(0, -190),
                                             size=(820, 62), color=INK_SOFT)]),
        node("WelcomeAmount", components=[text("<sprite index=0> $0", pos=(0, -70), size=(760, 110), color=INK)]),
        # What the amount is made of, in words: time away × office levels × location bonus.
        node("WelcomeBreakdown", components=[text("0 s \u00d7 0 \u00d7 1", pos=(0, 45), size=(840, 62),
                                                  color=INK_SOFT)]),
        pill("CollectBtn", [call(hud, "GameGUI.CollectReward")], (0.5, 0.5), (-200, 220), (340, 150), caption="Collect"),
        pill("Welcome5xBtn", [call(mc, "MainController.WelcomeRV")], (0.5, 0.5), (200, 220), (340, 150),
             sprite="btn_video", children=[
                 node("Icon", components=[image("icon_video", pos=(-90, 0), size=(60, 50))]),
                 node("Text", components=[text("x5", pos=(40, 0), size=(160, 70), color=INK)]),
             ]),
        node("WelcomeInactiveImage", components=[image("cover", pos=(200, 226), size=(356, 172)),
                                                 locked_cover(pos=(200, 226), size=(356, 172))],
             children=[node("Text", components=[text("No video yet", size=(310, 62), color=WHITE)])]),
    ], on_back=[call(hud, "GameGUI.CollectReward")])  # back collects rather than losing the reward
    summary = [node(name + "Row", components=[image("row", pos=(0, y), size=(760, 92))], children=[
        node("Caption", components=[text(caption, anchor=(0, 0.5), pos=(205, 0), size=(350, 62), align="left",
                                         color=INK_SOFT)]),
        node(name, components=[text("0", anchor=(1, 0.5), pos=(-190, 0), size=(340, 82), align="right",
                                    color=INK)]),
    ]) for name, caption, y in [("Time", "Time taken", -45), ("Deliveries", "Deliveries made", 57),
                                ("Earnings", "Money earned", 159)]]
    level_complete = popup("LevelCompletePanel", (900, 900), [
        node("Star", components=[image("icon_star", pos=(0, -320), size=(150, 150))]),
        node("Title", components=[text("Location complete!", pos=(0, -170), size=(780, 96), color=INK)]),
        *summary,
        pill("NextLevelBtn", [call(hud, "GameGUI.GoToNextLevel")], (0.5, 0.5), (0, 310), (480, 150),
             caption="Next location"),
    ], pos=(0, -120),  # grown upward, so that its button stays where it was
        on_shown=[call(mc, "MainController.FinalAnim"),  # the celebration starts as it opens
                  call(hud, "GameGUI.ShowLocationSummary")])
    prestige = popup("PrestigePanel", (900, 700), [
        node("Star", components=[image("icon_star", pos=(0, -210), size=(150, 150))]),
        node("Title", components=[text("Every location is complete!", pos=(0, -60), size=(800, 90), color=INK)]),
        pill("PrestigeBtn", [call(hud, "GameGUI.StartPrestige")], (0.5, 0.5), (0, 190), (660, 150),
             caption="Start again, x3 income"),
    ])
    finals = [popup("FinalTutorial%d" % i, (900, 860), [
        node("Factory", components=[image("icon_factory", pos=(0, -250), size=(140, 140))]),
        *[node("Text" if k == 0 else "Text%d" % k,
               components=[text(line, pos=(0, -110 + 76 * k), size=(820, 66), color=INK)])
          for k, line in enumerate(final_tutorial_lines(i))],
        pill("FinalTutorialCloseBtn%d" % i, [call(mc, "MainController.CloseFinalTutorial")], (0.5, 0.5), (0, 260),
             (380, 150), caption="OK"),
    ], on_back=[call(mc, "MainController.CloseFinalTutorial")]) for i in range(LOCATIONS)]

    gui = comp(
        "GameGUI", inputController="InputController", mainController=mc,
        packagesProgressBar=None, packagesAmount=None,
        totalMoneyText="HUD/MoneyBar/TotalMoney", deliveryMoneyText="HUD/MoneyBar/DeliveryMoney",
        moneyRVamountText="HUD/MoneyRVBtn/Amount",
        cityProgressBar="HUD/ConstructionProgress/CityBar",
        deliveriesAmount="HUD/ConstructionProgress/DeliveriesAmount",
        productionProgressBar="HUD/ProductionProgress/ProductionBar",
        productionAmountText="HUD/ProductionProgress/ProductionAmount",
        constructionProgress="HUD/ConstructionProgress", productionProgress="HUD/ProductionProgress",
        productionProgressIcon="HUD/ProductionProgress/ProductionIcon",
        progressStepPrefab="prefabs/progress_step", progressSteps="HUD/ConstructionProgress/ProgressSteps",
        factoryPanel="HUD/FactoryPanel", shopPanel="HUD/ShopPanel",
        welcomePanel="HUD/WelcomePanel", welcomeAmount="HUD/WelcomePanel/Card/WelcomeAmount",
        welcomeBreakdown="HUD/WelcomePanel/Card/WelcomeBreakdown",
        welcome5xBtn="HUD/WelcomePanel/Card/Welcome5xBtn",
        welcomeInactiveImage="HUD/WelcomePanel/Card/WelcomeInactiveImage",
        levelCompletePanel="HUD/LevelCompletePanel", prestigePanel="HUD/PrestigePanel",
        summaryTime="HUD/LevelCompletePanel/Card/TimeRow/Time",
        summaryDeliveries="HUD/LevelCompletePanel/Card/DeliveriesRow/Deliveries",
        summaryEarnings="HUD/LevelCompletePanel/Card/EarningsRow/Earnings",
        notice="HUD/Notice", noticeText="HUD/Notice/Card/Text",
    )
    notice = notice_toast()
    refusal = comp("RefusalNotice", gameGUI=hud, toast=hud + "/Refusal", card=hud + "/Refusal/Card",
                   text=hud + "/Refusal/Card/Text")
    return node(hud, components=[comp("Canvas", screenSpace=True), gui, refusal], children=[
        money_bar, construction, production, *boosts, tap_speed, money_rv, *debug,
        build_factory_panel(hud, mc), build_shop_panel(hud, mc), welcome, level_complete, prestige, *finals,
        *engagement_popups(hud, mc), notice,
        build_settings_button(hud), build_settings_popup(hud), build_language_popup(hud),
        build_statistics_button(hud), build_statistics_popup(hud, mc), refusal_toast(),
    ])


def refusal_toast():
    """Why a press was refused, placed by the game beside the control; above everything, no taps."""
    return node("Refusal", active=False, components=[comp("Panel", modal=False, dim=False)], children=[
        node("Card", components=[image("cover", anchor=(0, 0), pos=(540, 400), size=(600, 100))], children=[
            node("Text", components=[text("", size=(560, 62), color=WHITE)])])])


NOTICE_Y = 150  # over the HUD's lower strip, which an open panel dims: above the tallest panel


def notice_toast():
    """A toast above everything, panels included, that takes no taps."""
    return node("Notice", active=False, components=[comp("Panel", modal=False, dim=False)], children=[
        node("Card", components=[image("cover", anchor=(0.5, 0), pos=(0, NOTICE_Y), size=(1000, 110))], children=[
            node("Icon", components=[image("icon_clock", anchor=(0, 0.5), pos=(70, 0), size=(60, 60))]),
            node("Text", components=[text("", pos=(40, 0), size=(860, 62), color=WHITE)])])])


STATISTICS_ROWS = FACTORIES_PER_LOCATION + 3  # the factories, the office's intake and deliveries, the city


def build_statistics_button(hud):
    # The top strip is full; the bottom one has room beside the tap button.
    return pill("StatisticsBtn", [call(hud + "/Statistics", "StatisticsPanel.ShowStatistics")], (0.5, 1),
                (265, -150), (150, 150), children=[
                    node("Icon", components=[image("icon_package", pos=(0, -32), size=(62, 62))]),
                    node("Caption", components=[text("Stats", pos=(0, 38), size=(140, 60), color=WHITE)])])


def build_statistics_popup(hud, mc):
    # What to buy and how long was counted stand first: the rows below shrink with the factories owned.
    path = hud + "/Statistics"
    card = path + "/Card"
    advice = node("Advice", components=[text("", anchor=(0.5, 0), pos=(0, 175), size=(820, 70), color=INK)])
    price = node("AdvicePrice", components=[text("", anchor=(0.5, 0), pos=(0, 255), size=(820, 80), color=INK)])
    measured = node("Measured", components=[text("", anchor=(0.5, 0), pos=(0, 335), size=(820, 64),
                                                 color=INK_SOFT)])
    top = 430
    rows = [node("Row%d" % i, components=[comp("Image", sprite="row", **rect((0.5, 0), (0, top + 92 * i), (820, 80)))],
                 children=[node("Text", components=[text("", anchor=(0, 0.5), pos=(400, 0), size=(760, 80),
                                                         align="left", color=INK)])])
            for i in range(STATISTICS_ROWS)]
    panel = comp("StatisticsPanel", mainController=mc, rows=[card + "/Row%d" % i for i in range(STATISTICS_ROWS)],
                 advice=card + "/Advice", advicePrice=card + "/AdvicePrice", measured=card + "/Measured")
    close = call(path, "StatisticsPanel.Close")
    return popup("Statistics", (900, top + 92 * STATISTICS_ROWS), [advice, price, measured] + rows, comps=[panel],
                 title="Per minute", close=("CloseStatisticsBtn", close), on_back=[close])


def build_settings_button(hud):
    return hud_icon_button("SettingsBtn", [call(hud + "/Settings", "Settings.ShowSettings")], (500, 110),
                           "icon_settings")


def build_settings_popup(hud):
    path = hud + "/Settings"
    card = path + "/Card"

    def row(name, method, caption, y, active=None):
        return pill(name, [call(path, "Settings." + method)], (0.5, 0), (0, y), (600, 150), caption=caption,
                    active=active)

    settings = comp("Settings", rateUsPopup=hud + "/RateUsPopup", rateUsBtn=card + "/RateUsBtn",
                    languagePopup=hud + "/LanguagePopup", soundOnBtn=card + "/SoundRow/SettingsSoundOnBtn",
                    soundOffBtn=card + "/SoundRow/SettingsSoundOffBtn", **motion_row_fields(card),
                    exportSaveBtn=card + "/ExportSaveBtn", importSaveBtn=card + "/ImportSaveBtn",
                    **vibration_row_fields(card), installBtn=card + "/InstallBtn")
    return popup("Settings", (800, 1790), [
        node("SoundRow", components=[comp("Image", sprite="card_inner", **rect((0.5, 0), (0, 240), (600, 160)))],
             children=[
            node("Caption", components=[text("Sound", anchor=(0, 0.5), pos=(170, 0), size=(280, 64), align="left",
                                             color=INK)]),
            pill("SettingsSoundOffBtn", [call(path, "Settings.SoundOff")], (1, 0.5), (-85, 0), (150, 150),
                 sprite="icon_sound_on"),
            pill("SettingsSoundOnBtn", [call(path, "Settings.SoundOn")], (1, 0.5), (-85, 0), (150, 150),
                 sprite="icon_sound_off", active=False),
        ]),
        row("LanguageBtn", "LanguageMenu", "Language", 400),
        row("RateUsBtn", "ShowRateUs", "Rate us", 560),
        row("TermsBtn", "ShowTerms", "Terms of use", 720),
        row("PrivacyPolicyBtn", "ShowPrivacyPolicy", "Privacy policy", 880),
        build_motion_row(path, 1040),
        build_vibration_row(path, 1200),
        row("ExportSaveBtn", "ExportSave", "Export save", 1360),
        row("ImportSaveBtn", "ImportSave", "Import save", 1520),
        row("InstallBtn", "Install", "Install", 1680, active=False),
    ], comps=[settings], title="Settings", close=("CloseSettingsBtn", call(path, "Settings.Close")))


def build_motion_row(path, y):
    """The reduced-motion switch of the settings: its pill names the current state."""
    return node("MotionRow", components=[comp("Image", sprite="card_inner", **rect((0.5, 0), (0, y), (600, 160)))],
                children=[
        node("Caption", components=[text("Reduce motion", anchor=(0, 0.5), pos=(200, 0), size=(360, 64),
                                         align="left", color=INK)]),
        pill("ReduceMotionOnBtn", [call(path, "Settings.ReduceMotionOn")], (1, 0.5), (-95, 0), (170, 150),
             sprite="btn_inactive", caption="Off"),
        pill("ReduceMotionOffBtn", [call(path, "Settings.ReduceMotionOff")], (1, 0.5), (-95, 0), (170, 150),
             caption="On", active=False),
    ])


def build_vibration_row(path, y):
    """The vibration switch, shown where the platform vibrates: its pill names the current state."""
    return node("VibrationRow", components=[comp("Image", sprite="card_inner", **rect((0.5, 0), (0, y), (600, 160)))],
                children=[
        node("Caption", components=[text("Vibration", anchor=(0, 0.5), pos=(200, 0), size=(360, 64),
                                         align="left", color=INK)]),
        pill("VibrationOnBtn", [call(path, "Settings.VibrationOn")], (1, 0.5), (-95, 0), (170, 150),
             sprite="btn_inactive", caption="Off", active=False),
        pill("VibrationOffBtn", [call(path, "Settings.VibrationOff")], (1, 0.5), (-95, 0), (170, 150),
             caption="On"),
    ], active=False)


def vibration_row_fields(card):
    return dict(vibrationRow=card + "/VibrationRow", vibrationOnBtn=card + "/VibrationRow/VibrationOnBtn",
                vibrationOffBtn=card + "/VibrationRow/VibrationOffBtn")


def motion_row_fields(card):
    return dict(reduceMotionOnBtn=card + "/MotionRow/ReduceMotionOnBtn",
                reduceMotionOffBtn=card + "/MotionRow/ReduceMotionOffBtn")


# Labels keep to one line, so the consent text comes in lines.
CONSENT_LINES = ["We show ads to keep the game free.", "Please read our terms of use and",
                 "privacy policy, then accept them."]


def build_terms_popup(parent):
    path = parent + "/TermsPopup"
    return popup("TermsPopup", (900, 900), [
        *[node("Text%d" % i, components=[text(line, pos=(0, -220 + 68 * i), size=(780, 60), color=INK)])
          for i, line in enumerate(CONSENT_LINES)],
        pill("ConsentTermsBtn", [call(path, "TermsPopup.ShowTerms")], (0.5, 0.5), (-205, 70), (390, 150),
             caption="Terms of use"),
        pill("ConsentPrivacyBtn", [call(path, "TermsPopup.ShowPrivacyPolicy")], (0.5, 0.5), (205, 70), (390, 150),
             caption="Privacy policy"),
        pill("AcceptBtn", [call(path, "TermsPopup.Accept")], (0.5, 0.5), (0, 270), (480, 150), caption="Accept"),
    ], comps=[comp("TermsPopup")], title="Terms and privacy")


# The languages of the popup, in the order of LanguagePopup's marks. Each caption is its language's
# own name and number format, the same in every language.
# The tick of the chosen one stands on the card beside its button.
LANGUAGES = [("EnglishBtn", "English", "English  1,234.50"), ("GermanBtn", "German", "Deutsch  1.234,50"),
             ("FrenchBtn", "French", "Fran\u00e7ais  1\u00a0234,50")]


def build_language_popup(hud):
    path = hud + "/LanguagePopup"
    card = path + "/Card"
    buttons = [pill(name, [call(path, "LanguagePopup." + method)], (0.5, 0), (0, 250 + 170 * i), (600, 150),
                    caption=caption, children=[node("Mark", components=[image("icon_check", anchor=(1, 0.5),
                                                                              pos=(52, 0), size=(64, 64))])])
               for i, (name, method, caption) in enumerate(LANGUAGES)]
    marks = [card + "/" + name + "/Mark" for name, _, _ in LANGUAGES]
    return popup("LanguagePopup", (800, 820), buttons, comps=[comp("LanguagePopup", marks=marks)], title="Language",
                 close=("CloseLanguageBtn", call(path, "LanguagePopup.Close")))


def build_factory_scene():
    hud = "HUD"
    mc = "MainController"
    steps = []
    for i, t in enumerate(TUTORIAL_TEXTS):
        beside = i in TUTORIAL_CLOSABLE or i == TUTORIAL_COUNTED  # a close button or a count at the right
        count = [node("Count", components=[text("0 / 12", pos=(410, 0), size=(180, 64), color=INK)])] \
            if i == TUTORIAL_COUNTED else []
        steps.append(node("Step%d" % i, active=False,
                          components=[image("tutorial_bubble", anchor=(0.5, 0), pos=(0, 380), size=(1040, 160))],
                          children=[node("Text", components=[text(t, pos=(-90, 0) if beside else (0, 0),
                                                                  size=(820 if beside else 1000, 64),
                                                                  color=INK)]),
                                    *count, *tutorial_close_buttons(i, mc)]))
    return node("FactoryScene", children=[
        instance("prefabs/core", "Core"),
        node("Main Camera", components=[comp("Camera", fieldOfView=60.0, isMain=True, fitAspect=CAMERA_FIT_ASPECT)],
             position=FACTORY_CAMERA_POS, rotation=FACTORY_CAMERA_ROT),
        node("MainController", components=[comp(
            "MainController",
            gameGUI=hud,
            tutorialSteps=["Tutorial/Step%d" % i for i in range(len(TUTORIAL_TEXTS))],
            tutorialDeliveries="Tutorial/Step%d/Count" % TUTORIAL_COUNTED,
            finalTutorial=["HUD/FinalTutorial%d" % i for i in range(LOCATIONS)],
            factoryPanel="HUD/FactoryPanel",
            shopPanel="HUD/ShopPanel", **engagement_controller_fields(hud))]),
        node("InputController", components=[comp(
            "InputController", gameGUI=hud, buildingsMask=1 << BUILDINGS_LAYER,
            balloonMask=1 << BALLOON_LAYER)]),
        # Around the building a finger holds; the game moves it there.
        node("HoldRing", components=[world_canvas(), comp("HoldRing", input="InputController", ring="HoldRing/Ring")],
             children=[node("Ring", active=False, components=[image("hold_ring", size=(300, 300))])]),
        node("Tutorial", components=[comp("Canvas", screenSpace=True)], children=steps),
        build_hud(hud, mc),
    ])


# ---------------------------------------------------------------------------------------
# Lucky balloons, bonus coins, the rating popup and the tutorial's close buttons
# ---------------------------------------------------------------------------------------

BALLOON_SPEED = 5.0   # world units per second; a crossing of 100 units takes 20 s
BALLOON_RADIUS = 1.5
COIN_RADIUS = 1.2
LABEL_LIFT = 1.0      # the amount label floats a little above where it was created
TUTORIAL_CLOSABLE = [5]  # the steps whose highlight the player closes to go on
TUTORIAL_COUNTED = 4  # the deliveries step, which shows its count


def build_balloon(rv):
    """A lucky balloon: a tappable sphere on the balloon layer with its picture."""
    badge = [node("Badge", position=(0, -1.2, 0), components=[sprite("icon_video", 2.2, motion="sway")])] if rv else []
    return node("RVBalloon" if rv else "Balloon", layer=BALLOON_LAYER, components=[
        comp("SphereCollider", radius=BALLOON_RADIUS, center=[0, BALLOON_RADIUS, 0]),
        comp("Balloon", speed=BALLOON_SPEED, particles="prefabs/balloon_pop",
             balloonReward="prefabs/balloon_reward"),
    ], children=[
        node("Look", position=(0, BALLOON_RADIUS, 0), components=[sprite("balloon", 8, motion="sway")],
             children=badge),
    ])


def build_coin():
    """A bonus coin: a tappable sphere whose visible part spins."""
    return node("BonusCoin", layer=BALLOON_LAYER, components=[
        comp("SphereCollider", radius=COIN_RADIUS, center=[0, COIN_RADIUS, 0]),
        comp("BonusCoin", coinObject="Coin", coinReward="prefabs/balloon_reward",
             particles="prefabs/coin_pop"),
    ], children=[
        node("Coin", position=(0, COIN_RADIUS, 0), components=[world_canvas()], children=[
            node("Icon", components=[image("icon_coin", size=(110, 110))]),
        ]),
    ])


def build_balloon_reward():
    """The floating amount of a catch."""
    return node("BalloonReward", components=[world_canvas(), comp("BalloonReward", amountText="Amount")], children=[
        node("Amount", position=(0, LABEL_LIFT, 0), components=[text("<sprite index=0> $0", size=(320, 70),
                                                                      color=WHITE)]),
    ])


def build_pop():
    """The short burst of a catch; it removes itself."""
    return node("Pop", components=[comp("ParticleEmitter", effect="coins"), comp("CoinIcon")], children=[
        node("Icon", components=[world_canvas()], children=[
            node("Coin", components=[image("icon_coin", size=(70, 70))]),
        ]),
    ])


def engagement_prefabs():
    return {
        "prefabs/balloon": build_balloon(False),
        "prefabs/rv_balloon": build_balloon(True),
        "prefabs/coin": build_coin(),
        "prefabs/balloon_reward": build_balloon_reward(),
        "prefabs/balloon_pop": build_pop(),
        "prefabs/coin_pop": build_pop(),
    }


def engagement_controller_fields(hud):
    """The MainController links to the balloon, coin and rating content."""
    return dict(balloonPrefab="prefabs/balloon", RVballoonPrefab="prefabs/rv_balloon", coinPrefab="prefabs/coin",
                RVBalloonPopup=hud + "/RVBalloonPopup",
                ballonRVRewardText=hud + "/RVBalloonPopup/Card/Amount",
                rateUsPopup=hud + "/RateUsPopup")


def build_rv_balloon_popup(hud, mc):
    """The advertising balloon's offer: twenty times the pay for a video."""
    return popup("RVBalloonPopup", (900, 760), [
        node("Balloon", components=[image("balloon", pos=(0, -150), size=(150, 180))]),
        node("Text", components=[text("Watch a video to collect", pos=(0, 0), size=(780, 60), color=INK_SOFT)]),
        node("Amount", components=[text("<sprite index=0> $0", pos=(0, 100), size=(760, 110), color=INK)]),
        pill("BalloonWatchBtn", [call(mc, "MainController.BalloonRV")], (0.5, 0.5), (0, 270), (420, 150),
             sprite="btn_video", children=[
                 node("Icon", components=[image("icon_video", pos=(-120, 0), size=(64, 54))]),
                 node("Text", components=[text("Collect", pos=(40, 0), size=(240, 70), color=INK)]),
             ]),
    ], title="Lucky balloon!", close=("BalloonCloseBtn", call(mc, "MainController.CloseRVBallonPopup")),
        on_back=[call(mc, "MainController.CloseRVBallonPopup")])


def build_rate_us_popup(hud):
    """The rating popup: five star buttons, each lighting its star, and a submit button."""
    path = hud + "/RateUsPopup"
    stars = []
    for i in range(5):
        star = "%s/Card/Stars/Star%d" % (path, i + 1)
        stars.append(node("Star%d" % (i + 1), components=[
            comp("Button", onClick=[call(star, "RateStar.Choose")], **rect((0.5, 0.5), ((i - 2) * 160, 0), (150, 150))),
            comp("Image", sprite="icon_star_unlit", **rect((0.5, 0.5), ((i - 2) * 160, 0),
                                                                                (150, 150))),
            comp("RateStar", rateUs=path, value=i + 1),
        ], children=[node("Lit", active=False, components=[comp("Image", sprite="icon_star", stretch=True)])]))
    rate = comp("RateUs", stars=["%s/Card/Stars/Star%d/Lit" % (path, i + 1) for i in range(5)],
                submitBtn=path + "/Card/SubmitBtn")
    return popup("RateUsPopup", (900, 720), [
        node("Text", components=[text("Do you enjoy Cargo Town?", pos=(0, -160), size=(780, 70), color=INK)]),
        node("Stars", components=[comp("Image", sprite="", **rect((0.5, 0.5), (0, 0), (800, 150)))], children=stars),
        pill("SubmitBtn", [call(path, "RateUs.Submit")], (0.5, 0.5), (0, 230), (420, 150), caption="Rate"),
    ], comps=[rate], title="Rate us", close=("RateUsCloseBtn", call(path, "RateUs.Close")),
        on_back=[call(path, "RateUs.Close")])


def engagement_popups(hud, mc):
    return [build_rv_balloon_popup(hud, mc), build_rate_us_popup(hud)]


def tutorial_close_button(step, mc):
    """The button that closes the highlight of `step` and completes the step."""
    name = "TutorialCloseBtn%d" % step
    own = "Tutorial/Step%d/%s" % (step, name)
    return node(name, components=[
        comp("Button", onClick=[call(own, "TutorialCloseButton.Close")], **rect((1, 0.5), (-95, 0), (170, 150))),
        comp("TutorialCloseButton", mainController=mc, step=step),
    ], children=[node("Caption", components=[text("OK", size=(130, 66), color=WHITE)])])


def tutorial_close_buttons(step, mc):
    return [tutorial_close_button(step, mc)] if step in TUTORIAL_CLOSABLE else []


# ---------------------------------------------------------------------------------------
# Levels
# ---------------------------------------------------------------------------------------

def office_lanes(upper):
    """The office roads a house's entrance continues and its exit leads into."""
    side = "Up" if upper else "Down"
    return "Office/Roads/Forward" + side, "Office/Roads/Back" + side


def build_house(base, stages, meshes, position, animated, roads, lanes, bar_height=6.0):
    """The components and children of a house node whose path in the level is `base`,
    standing at `position`, with roads given in level coordinates."""
    entrance, exit_ = roads
    comps = [comp("House",
                  pathEntrance=base + "/Entrance",
                  pathExit=base + "/Exit",
                  levels=base + "/Levels",
                  smoke=base + "/Smoke",
                  canvas=base + "/Canvas",
                  progressBar=base + "/Canvas/ProgressBar",
                  coinSpawn=base + "/CoinSpawn",
                  deliveryCanvas=base + "/DeliveryBar")]
    if animated:
        comps.append(comp("Animator", clip="house_idle"))
    levels = [node(s, active=(k == 0), components=[mesh(m, motion="pop")])
              for k, (s, m) in enumerate(zip(stages, meshes))]
    return comps, [
        node("Levels", children=levels),
        relative_road("Entrance", entrance, position, {"from": lanes[0]}),
        relative_road("Exit", exit_, position, {"to": lanes[1]}),
        node("Smoke", position=(0, 3, 0), components=[comp("ParticleEmitter", effect="smoke")]),
        node("Canvas", active=False, position=(0, bar_height, 0), components=[world_canvas()], children=[
            node("ProgressBar", components=[fill_image("bar_house", size=(140, 22), fill=0)]),
        ]),
        node("CoinSpawn", position=(0, 4, 0)),
        delivery_bar(base + "/DeliveryBar", "DeliveryBar", (0, bar_height - 1.5, 0), with_canvas=True),
    ]


HOUSE_STAGE_MESHES = ["house_foundation", "house_frame", "house_walls"]
CITY_FEATURE_MESHES = {"Square": "city_square", "Park": "city_park", "Trees": "city_trees",
                       "Fountain": "city_fountain", "Stadium": "city_stadium"}


def build_city(location):
    key = PALETTES[location]["key"]
    slots = []
    for k, pos in enumerate(HOUSE_SLOTS_POS):
        base = "City/Houses/Slot%d/House" % k
        meshes = HOUSE_STAGE_MESHES + ["house_%s_%s" % (key, "ab"[k % 2])]
        comps, children = build_house(base, HOUSE_STAGE_NAMES, meshes, pos, animated=k in (0, 2),
                                      roads=house_roads(pos), lanes=office_lanes(pos[0] > UPPER_ROAD_MIN_X))
        slots.append(node("Slot%d" % k, position=pos, children=[node("House", components=comps,
                                                                     children=children)]))
    parking_comps, parking_children = build_house(
        "City/TownParking", ["Lot", "Depot"], ["parking_lot", "parking_depot"], TOWN_PARKING_POS, animated=False, roads=parking_roads(),
        lanes=office_lanes(False),
        bar_height=5.0)
    environment = [node(name, position=pos, active=(j == 0), components=[mesh(CITY_FEATURE_MESHES[name])])
                   for j, (name, pos) in enumerate(CITY_ENVIRONMENT)]
    spots = [node("Spot%d" % k, position=HOUSE_SLOTS_POS[k], components=[mesh("plot")])
             for k in range(1, HOUSE_SLOTS)]
    return node("City", children=[
        node("Houses", children=slots),
        node("TownParking", position=TOWN_PARKING_POS, components=parking_comps, children=parking_children),
        node("Environment", children=environment),
        node("EmptySpots", children=spots),
        node("SecondStage", active=False, children=[
            node("Cranes", position=(-8, 0, 22), components=[mesh("city_cranes")]),
            node("Warehouses", position=(-24, 0, 8), components=[mesh("city_warehouses")]),
            node("Sign", position=(TOWN_PARKING_POS[0], 4, TOWN_PARKING_POS[2]),
                 components=[world_canvas()], children=[
                     node("Text", components=[label(FACTORY_TITLES[location][PRODUCTION_FACTORY] + " goods here",
                                                    pos=(210, -90), size=(460, 62))]),
                 ]),
        ]),
        node("Confetti", position=(0, 8, 20), components=[comp("ParticleEmitter", effect="confetti")]),
    ])


def trucks_tag(name, pos):
    """A truck count over a building: a dark plate with the truck icon and the number."""
    return node(name, components=[image("hud_plate", pos=pos, size=(136, 72))], children=[
        node("TruckIcon", components=[image("icon_truck", pos=(-34, 0), size=(50, 50))]),
        node("TrucksAmount", components=[label("0", pos=(30, 0), size=(64, 66))]),
    ])


def build_office():
    fu, bu, fd, bd = office_roads()
    base = "Office"
    shop = comp("Shop",
                truckPrefab="prefabs/office_truck",
                pathForwardUp=base + "/Roads/ForwardUp",
                pathBackUp=base + "/Roads/BackUp",
                pathForwardDown=base + "/Roads/ForwardDown",
                pathBackDown=base + "/Roads/BackDown",
                houses="City/Houses",
                shopLevels=base + "/Levels",
                trucksAmountText=base + "/StockCanvas/TrucksTag/TrucksAmount",
                deliveryCanvasIncome=base + "/IncomeBar",
                deliveryCanvasOutcome=base + "/OutcomeBar")
    office_pos = (0, 0, 0)
    return node("Office", layer=BUILDINGS_LAYER, position=office_pos,
                components=[comp("BoxCollider", size=list(OFFICE_SIZE), center=[0, 2, 0]), shop], children=[
        node("Levels", children=[node("Small", active=True, components=[mesh("office_small", motion="pop")]),
                                 node("Medium", active=False, components=[mesh("office_medium", motion="pop")]),
                                 node("Large", active=False, components=[mesh("office_large", motion="pop")])]),
        node("Roads", children=[
            waypoints("ForwardUp", fu), waypoints("BackUp", bu),
            waypoints("ForwardDown", fd), waypoints("BackDown", bd),
        ]),
        # High enough that the stock bar stands clear of the loading gauge below it.
        node("StockCanvas", position=(0, 10.5, 0), components=[world_canvas()], children=[
            node("StockBar", components=[fill_image("bar_stock", size=(170, 28), fill=0,
                                                    color=(0.3137255, 0.6392157, 0.9019608, 1))]),
            node("StockAmount", components=[label("0", pos=(0, -62), size=(220, 72))]),
            trucks_tag("TrucksTag", (170, 0)),
        ]),
        delivery_bar("Office/IncomeBar", "IncomeBar", (0, 4, -3.5)),
        delivery_bar("Office/OutcomeBar", "OutcomeBar", (0, 4, 3.5), work_puffs="Office/WorkPuffs"),
        work_puffs_node(OFFICE_PUFFS_AT),
    ])


# Where a building's work puffs rise from, over its roof: a held building works three times as
# fast, and its puffs come three times as often.
FACTORY_PUFFS_AT = (3.0, 3.0, 1.0)
OFFICE_PUFFS_AT = (2.0, 4.5, 0.0)


def work_puffs_node(position):
    return node("WorkPuffs", position=position, components=[comp("ParticleEmitter", effect="smoke")])


# A factory grows with its level: workshop, plant, complex.
FACTORY_STAGE_SCALES = [(0.9, 0.85, 0.9), (1.0, 1.05, 1.0), (1.1, 1.25, 1.1)]


def build_factory(location, i):
    base = "Factories/Factory%d" % i
    pos = FACTORY_POSITIONS[i]
    forward, back = factory_roads(i)
    p = factory_params(location, i)
    production = i == PRODUCTION_FACTORY
    factory = comp(
        "Factory",
        title=FACTORY_TITLES[location][i],
        index=FACTORIES_PER_LOCATION * location + i,
        factoryID=i,
        basicCapacity=p["basicCapacity"],
        basicSpeed=p["basicSpeed"],
        basicProductionSpeed=p["basicProductionSpeed"],
        basicUnloadingSpeed=p["basicUnloadingSpeed"],
        basicUpgradePrice=p["basicUpgradePrice"],
        basicManagerUpgradePrice=p["basicManagerUpgradePrice"],
        maxLevel=MAX_FACTORY_LEVEL,
        maxManagerLevel=MAX_MANAGER_LEVEL,
        buyPrice=p["buyPrice"],
        isProduction=production,
        resourcesTargetHouse="City/TownParking" if production else None,
        titlePrefab=factory_title_prefab(location, i),
        truckPrefab="prefabs/production_truck" if production else "prefabs/truck",
        goodsColor=hex_rgb(GOODS_COLOURS[location][i]) + (1,),
        pathForward=base + "/PathForward",
        pathBack=base + "/PathBack",
        shop="Office",
        levels=base + "/Levels",
        mainCanvas=base + "/MainCanvas",
        buyCanvas=base + "/BuyCanvas",
        factoryPrice=base + "/BuyCanvas/BuyBtn/Price",
        buyBtn=base + "/BuyCanvas/BuyBtn",
        confetti=base + "/Confetti",
        trucksAmountText=base + "/MainCanvas/TrucksTag/TrucksAmount",
        deliveryCanvas=base + "/MainCanvas/DeliveryBar",
        trucksAmount=0,
    )
    model = "factory_%s_%d" % (PALETTES[location]["key"], i)
    return node("Factory%d" % i, layer=BUILDINGS_LAYER, position=pos,
                components=[comp("BoxCollider", size=list(FACTORY_SIZE), center=[0, 2, 0]), factory], children=[
        node("Levels", children=[
            node(stage, active=(k == 0), components=[mesh(model, scale=FACTORY_STAGE_SCALES[k], motion="pop")])
            for k, stage in enumerate(("Workshop", "Plant", "Complex"))]),
        relative_road("PathForward", forward, pos),
        relative_road("PathBack", back, pos),
        node("MainCanvas", active=False, position=(0, 5, 0), components=[world_canvas()], children=[
            trucks_tag("TrucksTag", (0, -62)),
            delivery_bar(base + "/MainCanvas/DeliveryBar", "DeliveryBar", (0, 0, 0), with_canvas=False,
                         work_puffs=base + "/WorkPuffs"),
        ]),
        work_puffs_node(FACTORY_PUFFS_AT),
        node("BuyCanvas", position=(0, 5, 0), components=[world_canvas()], children=[
            node("Lot", position=(0, -5, 0), components=[mesh("factory_lot")]),
            # The price stands on its button, so that a refused press shakes them as one.
            node("BuyBtn", components=[button(size=(180, 150), on_click=[call(base, "Factory.BuyFactory")])],
                 children=[node("Price", components=[label("<sprite index=0> $%d" % p["buyPrice"],
                                                           size=(230, 80))])]),
        ]),
        node("Confetti", position=(0, 4, 0), components=[comp("ParticleEmitter", effect="confetti")]),
    ])


# ---------------------------------------------------------------------------------------
# Scenery: ground tiles, water, trees in clusters, rocks, fences and props, kept clear of the
# roads and buildings
# ---------------------------------------------------------------------------------------

TILE = 20
TILE_COLUMNS = range(-3, 3)   # tile centres x = -50 .. 50
TILE_ROWS = range(-2, 5)      # tile centres z = -30 .. 90
# Columns of sea for the coasts; a pond tile for the inland places.
WATER_TILES = {1: [(30, z) for z in range(-30, 91, 20)] + [(50, z) for z in range(-30, 91, 20)],
               5: [(50, z) for z in range(-30, 91, 20)] + [(30, z) for z in range(30, 91, 20)],
               0: [(30, 50)], 2: [(-50, 50), (30, 70)], 3: [(30, 70)], 4: [(-50, 30), (30, 50)]}
SCENERY_AREA = (-42, 42, -29, 75)


def level_roads():
    roads = list(office_roads()) + list(parking_roads())
    for pos in HOUSE_SLOTS_POS:
        roads += list(house_roads(pos))
    for i in FACTORY_POSITIONS:
        roads += list(factory_roads(i))
    return [(a, b) for r in roads for a, b in zip(r, r[1:])]


def level_buildings():
    out = [((0, 0, 0), 5.5), (TOWN_PARKING_POS, 4.5), ((-8, 0, 22), 3.5), ((-24, 0, 8), 4.5)]
    out += [(p, 3.5) for p in FACTORY_POSITIONS.values()]
    out += [(p, 3.0) for p in HOUSE_SLOTS_POS]
    out += [(p, 6.0 if name == "Stadium" else 4.5) for name, p in CITY_ENVIRONMENT]
    return out


def segment_distance(p, a, b):
    ax, az, bx, bz, px, pz = a[0], a[2], b[0], b[2], p[0], p[2]
    dx, dz = bx - ax, bz - az
    length = dx * dx + dz * dz
    t = 0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / length))
    return math.hypot(px - (ax + t * dx), pz - (az + t * dz))


def clear_of(p, roads, buildings, margin):
    if any(segment_distance(p, a, b) < 2.0 + margin for a, b in roads):
        return False
    return all(dist((p[0], p[2]), (q[0], q[2])) >= r + margin for q, r in buildings)


def build_ground(location):
    key = PALETTES[location]["key"]
    roads, buildings = level_roads(), level_buildings()
    water = set(WATER_TILES.get(location, []))
    tiles = [node("Far", position=(0, 0, 30), components=[mesh("far_ground_" + key)])]
    for ix in TILE_COLUMNS:
        for iz in TILE_ROWS:
            x, z = ix * TILE + TILE / 2, iz * TILE + TILE / 2
            turn = 90 * ((ix * 7 + iz * 3 + location) % 4)
            if (x, z) in water:
                tiles.append(node("Water_%d_%d" % (ix, iz), position=(x, 0, z),
                                  components=[mesh("water_" + key)]))
                continue
            variant = (ix * 5 + iz * 11 + location * 3) % 4
            variant = 0 if variant == 3 else variant
            # Crop rows and the like stand proud of the ground: only where nothing else is.
            if variant == 1 and not clear_of((x, 0, z), roads, buildings, 12):
                variant = 2
            tiles.append(node("Tile_%d_%d" % (ix, iz), position=(x, 0, z), rotation=(0, turn, 0),
                              components=[mesh("ground_%s_%d" % (key, variant))]))
    return node("Ground", children=tiles)


def build_scenery(location):
    key = PALETTES[location]["key"]
    rng = random.Random(7919 * (location + 1))
    roads, buildings = level_roads(), level_buildings()
    water = WATER_TILES.get(location, [])
    placed = []
    x0, x1, z0, z1 = SCENERY_AREA

    def free(p, radius):
        if not clear_of(p, roads, buildings + placed, radius):
            return False
        return all(abs(p[0] - wx) > TILE / 2 + radius or abs(p[2] - wz) > TILE / 2 + radius for wx, wz in water)

    def spot(radius, tries=40):
        for _ in range(tries):
            p = (round(rng.uniform(x0, x1), 2), 0, round(rng.uniform(z0, z1), 2))
            if free(p, radius):
                return p
        return None

    items = []

    def put(name, model, p, radius, turn, size=1.0):
        placed.append((p, radius))
        items.append(node("%s%d" % (name, len(items)), position=p, rotation=(0, turn, 0),
                          components=[mesh(model, scale=(size, size, size) if size != 1.0 else None)]))

    for _ in range(16):
        centre = spot(3.0)
        if not centre:
            continue
        for _ in range(rng.randint(3, 6)):
            p = (round(centre[0] + rng.uniform(-3.5, 3.5), 2), 0, round(centre[2] + rng.uniform(-3.5, 3.5), 2))
            if free(p, 0.9):
                put("Tree", "tree_%s_%s" % (key, rng.choice("ab")), p, 0.9, rng.randrange(0, 360, 15),
                    round(rng.uniform(0.8, 1.3), 2))
    for kind, model, radius, count in (("Rock", "rock_", 1.6, 8), ("Prop", "prop_", 3.0, 5),
                                       ("Fence", "fence_", 3.2, 6)):
        for _ in range(count):
            p = spot(radius)
            if p:
                put(kind, model + key, p, radius, rng.choice((0, 90)) if kind == "Fence" else rng.randrange(0, 360, 15))
    return node("Scenery", children=items)


def build_level(location):
    factories = [build_factory(location, i) for i in range(FACTORIES_PER_LOCATION)]
    f0 = FACTORY_POSITIONS[0]
    level = comp(
        "Level",
        cityHouses="City/Houses",
        cityEnvironment="City/Environment",
        cityConfetti="City/Confetti",
        shop="Office",
        factories=["Factories/Factory%d" % i for i in range(FACTORIES_PER_LOCATION)],
        packagesProgressBar="Office/StockCanvas/StockBar",
        packagesAmount="Office/StockCanvas/StockAmount",
        incomeMultiplier=INCOME_MULTIPLIER[location],
        priceMultiplier=PRICE_MULTIPLIER[location],
        secondStage="City/SecondStage",
        townParking="City/TownParking",
        productionIcon=PRODUCTION_ICONS[location],
        emptySpots="City/EmptySpots",
        tutorialSteps=["Hints/Hint0", "Hints/Hint1"],
        title=LOCATION_TITLES[location],
    )
    hints = node("Hints", children=[
        # At the factory's price sign (its BuyCanvas point), the arrow just above the sign; the
        # hints come after the factories, so they are drawn over every sign.
        node("Hint0", active=False, position=(f0[0], 5, f0[2]), components=[world_canvas()], children=[
            node("Arrow", components=[image("tutorial_arrow", pos=(0, -140), size=(110, 110))]),
            node("Text", components=[label("Buy me!", pos=(0, -235), size=(240, 60))]),
        ]),
        node("Hint1", active=False, position=(0, 9, 0), components=[world_canvas()], children=[
            node("Arrow", components=[image("tutorial_arrow", size=(110, 110))]),
            node("Text", components=[label("Goods arrive here", pos=(0, -190), size=(420, 62))]),
        ]),
    ])
    return node("Level%d" % location, components=[level, atmosphere(PALETTES[location])], children=[
        build_ground(location),
        build_scenery(location),
        build_office(),
        node("Factories", children=factories),
        build_city(location),
        hints,
    ])


# ---------------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------------

def build_settings():
    """Placeholders for the deployment values (a release sets them, or the environment does)
    and the house-ad provider's behaviour."""
    return {
        "fixedTimestep": 0.02,
        "deployment": {
            "sdkKey": "PLACEHOLDER-SDK-KEY",
            "analyticsKey": "00000000-0000-0000-0000-000000000000",
            "attributionKey": "PLACEHOLDER0000000000",
            "interstitialAdUnitId": "0000000000000001",
            "rewardedAdUnitId": "0000000000000002",
            "bannerAdUnitId": "0000000000000003",
            "privacyPolicyUrl": "https://example.invalid/cargotown",
            "packageId": "invalid.placeholder.cargotown",
        },
        "localAds": {
            "loadDelay": 2.0,
            "fillRate": 1.0,
            "adLength": 15.0,
            "closableAfter": 5.0,
            "timers": True,
            "closeAtEnd": False,
            "consent": "does_not_apply",
        },
        # The world's drawing: shadows off or a smaller map for weak devices.
        "render": {"shadows": True, "shadowMapSize": 2048},
    }


def build_all(schema):
    files = {
        "settings": build_settings(),
        "prefabs/core": build_core(),
        **{name: build_truck(body) for name, body in TRUCK_PREFABS.items()},
        "prefabs/progress_step": build_progress_step(),
        "scenes/World": build_world(),
        "scenes/FactoryScene": build_factory_scene(),
    }
    files.update(engagement_prefabs())
    for n in range(LOCATIONS):
        files["levels/level%d" % n] = build_level(n)
        for i in range(FACTORIES_PER_LOCATION):
            files[factory_title_prefab(n, i)] = build_factory_title(n, i)
    return files


def factory_title_prefab(location, i):
    return "prefabs/titles/title%d" % (FACTORIES_PER_LOCATION * location + i)


def build_factory_title(location, i):
    """The factory's name as its upgrade panel shows it in the title bar."""
    return node("Title", components=[text(FACTORY_TITLES[location][i], size=(740, 80), color=WHITE)])


def normalize(value):
    """Integral floats become ints and the rest is rounded, so the text stays tidy."""
    if isinstance(value, bool) or value is None or isinstance(value, (int, str)):
        return value
    if isinstance(value, float):
        r = round(value, 4)
        if r == int(r) and abs(r) < 1e15:
            return int(r)
        return r
    if isinstance(value, (list, tuple)):
        return [normalize(v) for v in value]
    if isinstance(value, dict):
        return {k: normalize(v) for k, v in value.items()}
    raise TypeError("cannot write %r" % (value,))


KEY_ORDER = ["name", "prefab", "tag", "layer", "active", "position", "rotation", "scale", "components",
             "children"]


def ordered(n):
    out = {k: n[k] for k in KEY_ORDER if k in n}
    if "children" in out:
        out["children"] = [ordered(c) for c in out["children"]]
    return out


def to_text(value, indent=0):
    """JSON with 2-space indentation; lists of plain values (vectors, tables) stay on one
    line."""
    pad, inner = "  " * indent, "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ["%s%s: %s" % (inner, json.dumps(k), to_text(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
        return "[\n" + ",\n".join(inner + to_text(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def render(name, tree):
    data = tree
    if name != "settings":
        data = ordered(data)
    return to_text(data) + "\n"


# ---------------------------------------------------------------------------------------
# Checks: the component classes, as the game describes them
# ---------------------------------------------------------------------------------------

SCHEMA_FILE = ROOT / "tools" / "content" / "schema.json"


class Schema:
    """Every registered component: its fields (name, use, type, default) and methods."""

    def __init__(self, path=SCHEMA_FILE):
        try:
            self.components = json.loads(path.read_text(encoding="utf-8"))["components"]
        except (OSError, ValueError, KeyError) as e:
            raise SystemExit("cannot read the component schema %s: %s" % (path, e))

    @staticmethod
    def refresh(binary, path=SCHEMA_FILE):
        """Writes the schema the built game prints."""
        try:
            text = subprocess.run([str(binary), "--describe"], check=True, capture_output=True,
                                  text=True).stdout
        except (OSError, subprocess.CalledProcessError) as e:
            raise SystemExit("cannot run %s --describe: %s" % (binary, e))
        json.loads(text)
        if not path.is_file() or path.read_text(encoding="utf-8") != text:
            path.write_text(text, encoding="utf-8")

    def fields(self, component):
        return self.components[component]["fields"]

    def has_method(self, component, method):
        return component in self.components and method in self.components[component]["methods"]


class Checker:
    def __init__(self, schema, files):
        self.schema = schema
        self.files = files
        self.errors = []

    def fail(self, file, where, what):
        self.errors.append("%s %s: %s" % (file, where, what))

    # -- trees ------------------------------------------------------------------------------

    def expand(self, n):
        """The node with prefab instances replaced by the template's tree."""
        if "prefab" in n:
            tree = copy.deepcopy(self.expand(self.files[n["prefab"]]))
            mark(tree)
            for key in ("name", "tag", "layer", "active", "position", "rotation", "scale"):
                if key in n:
                    tree[key] = n[key]
            tree["_overrides"] = n.get("components", [])
            return tree
        out = dict(n)
        out["children"] = [self.expand(c) for c in n.get("children", [])]
        return out

    @staticmethod
    def find(root, path):
        if path == ".":
            return root
        current = root
        for part in path.split("/"):
            nxt = [c for c in current.get("children", []) if c["name"] == part]
            if not nxt:
                return None
            current = nxt[0]
        return current

    @staticmethod
    def components_on(n):
        return [c.get("type") for c in n.get("components", [])]

    # -- components -------------------------------------------------------------------------

    def check_file(self, file):
        tree = self.files[file]
        if file == "settings":
            return
        root = self.expand(tree)
        self.walk(file, root, root, "$")

    def walk(self, file, root, n, where):
        if not n.get("name"):
            self.fail(file, where, "a node needs a name")
        for key in n:
            if key not in KEY_ORDER and not key.startswith("_"):
                self.fail(file, where, "unknown node key " + key)
        if not n.get("_from_prefab"):
            for i, c in enumerate(n.get("components", [])):
                self.check_component(file, root, c, "%s.components[%d]" % (where, i), override=False)
        for i, c in enumerate(n.get("_overrides", [])):
            self.check_component(file, root, c, "%s.components[%d]" % (where, i), override=True)
        for i, c in enumerate(n.get("children", [])):
            self.walk(file, root, c, "%s.children[%d]" % (where, i))

    def check_component(self, file, root, c, where, override):
        type_name = c.get("type")
        if type_name not in self.schema.components:
            self.fail(file, where, "unknown component %r" % type_name)
            return
        fields = {f["name"]: f for f in self.schema.fields(type_name)}
        for key, value in c.items():
            if key == "type":
                continue
            if key not in fields:
                self.fail(file, where, "unknown field %s of %s" % (key, type_name))
                continue
            if fields[key]["use"] == "state":
                self.fail(file, where, "%s.%s is runtime state" % (type_name, key))
                continue
            self.check_value(file, root, value, fields[key]["type"], "%s.%s" % (where, key),
                             required=fields[key]["use"] == "editor")
        if not override:
            for f in self.schema.fields(type_name):
                if f["use"] == "editor" and f["name"] not in c:
                    self.fail(file, where, "missing field %s of %s" % (f["name"], type_name))

    def check_value(self, file, root, value, kind, where, required=False):
        """A required (editor) reference, or an entry of a required list, cannot be null."""
        k = kind["kind"]
        if k in ("node", "component") and value is None and required:
            self.fail(file, where, "expected a node path, got null: the field is required")
            return
        if k == "list":
            if not isinstance(value, list):
                self.fail(file, where, "expected a list")
                return
            for i, v in enumerate(value):
                self.check_value(file, root, v, kind["of"], "%s[%d]" % (where, i), required)
        elif k == "bool":
            if not isinstance(value, bool):
                self.fail(file, where, "expected true or false")
        elif k == "int":
            if isinstance(value, bool) or not isinstance(value, int):
                self.fail(file, where, "expected a whole number")
            elif not kind["min"] <= value <= kind["max"]:
                self.fail(file, where, "expected a whole number from %d to %d" % (kind["min"], kind["max"]))
        elif k == "number":
            if isinstance(value, bool) or not isinstance(value, (int, float)):
                self.fail(file, where, "expected a number")
        elif k == "text":
            if not isinstance(value, str):
                self.fail(file, where, "expected a text")
        elif k == "vec3":
            if not (isinstance(value, list) and len(value) == 3 and all(is_num(v) for v in value)):
                self.fail(file, where, "expected [x, y, z]")
        elif k == "color":
            if not (isinstance(value, list) and len(value) == 4 and all(is_num(v) for v in value)):
                self.fail(file, where, "expected [r, g, b, a]")
        elif k == "prefab":
            if not isinstance(value, str) or value not in self.files or value == "settings":
                self.fail(file, where, "no resource %r" % (value,))
        elif k == "node":
            if value is None:
                return
            if not isinstance(value, str) or self.find(root, value) is None:
                self.fail(file, where, "no node at %r" % (value,))
        elif k == "component":
            if value is None:
                return
            target = self.find(root, value) if isinstance(value, str) else None
            if target is None:
                self.fail(file, where, "no node at %r" % (value,))
            elif not any(name in kind["fits"] for name in self.components_on(target)):
                self.fail(file, where, "the node %r has none of %s" % (value, ", ".join(kind["fits"])))
        elif k == "call":
            if not isinstance(value, dict) or set(value) != {"target", "method"}:
                self.fail(file, where, "expected {target, method}")
                return
            comp_name, _, method = value["method"].partition(".")
            if not self.schema.has_method(comp_name, method):
                self.fail(file, where, "%s has no method %r" % (comp_name, method))
            target = self.find(root, value["target"])
            if target is None:
                self.fail(file, where, "no node at %r" % value["target"])
            elif comp_name not in self.components_on(target):
                self.fail(file, where, "the node %r has no %s" % (value["target"], comp_name))
        else:
            self.fail(file, where, "a field of kind %s cannot be set in content" % (k,))


def mark(tree):
    tree["_from_prefab"] = True
    for c in tree.get("children", []):
        mark(c)


def is_num(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


# ---------------------------------------------------------------------------------------
# Checks: the game's own rules for this content
# ---------------------------------------------------------------------------------------

def quat_axis(axis, degrees):
    half = math.radians(degrees) * 0.5
    s = math.sin(half)
    return (math.cos(half), axis[0] * s, axis[1] * s, axis[2] * s)


def quat_mul(a, b):
    return (a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3],
            a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
            a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1],
            a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0])


def quat_euler(deg):
    return quat_mul(quat_mul(quat_axis((0, 1, 0), deg[1]), quat_axis((1, 0, 0), deg[0])),
                    quat_axis((0, 0, 1), deg[2]))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def quat_rotate(q, v):
    u = q[1:]
    t = tuple(2 * c for c in cross(u, v))
    ut = cross(u, t)
    return tuple(v[i] + t[i] * q[0] + ut[i] for i in range(3))


def quat_inverse(q):
    return (q[0], -q[1], -q[2], -q[3])


def world_points(root):
    """Path -> world position of every node of a tree placed at the origin."""
    out = {}

    def visit(n, path, pos, rot, scale):
        lp = n.get("position", [0, 0, 0])
        lr = n.get("rotation", [0, 0, 0])
        ls = n.get("scale", [1, 1, 1])
        scaled = tuple(lp[i] * scale[i] for i in range(3))
        wp = add(pos, quat_rotate(rot, scaled))
        wr = quat_mul(rot, quat_euler(lr))
        ws = tuple(scale[i] * ls[i] for i in range(3))
        out[path] = wp
        for c in n.get("children", []):
            visit(c, c["name"] if path == "." else path + "/" + c["name"], wp, wr, ws)

    visit(dict(root, position=[0, 0, 0]), ".", (0, 0, 0), (1, 0, 0, 0), (1, 1, 1))
    return out


def project(camera_pos, camera_rot, fov, point):
    q = quat_euler(camera_rot)
    local = quat_rotate(quat_inverse(q), sub(point, camera_pos))
    if local[2] <= 1e-6:
        return None
    aspect = SCREEN_W / SCREEN_H
    t = math.tan(math.radians(fov) / 2)
    nx = local[0] / (local[2] * t * aspect)
    ny = local[1] / (local[2] * t)
    return ((nx + 1) * 0.5 * SCREEN_W, (1 - ny) * 0.5 * SCREEN_H)


def inside(p, x0=60, x1=1020, y0=300, y1=1600):
    return p is not None and x0 <= p[0] <= x1 and y0 <= p[1] <= y1


def widget_rect(center, comp_fields):
    scale = min(SCREEN_W / 1080.0, SCREEN_H / 1920.0)
    ap = comp_fields.get("anchoredPosition", [0, 0, 0])
    size = comp_fields.get("size", [100, 100, 0])
    cx, cy = center[0] + ap[0] * scale, center[1] + ap[1] * scale
    return (cx - size[0] * scale / 2, cy - size[1] * scale / 2, size[0] * scale, size[1] * scale)


WIDGET_TYPES = ("Label", "Image", "FillImage", "Button", "Panel")


def placed_rect(parent, fields):
    """A widget's rectangle inside its parent's, as the engine places it."""
    if fields.get("stretch"):
        return parent
    a = fields.get("anchor", [0.5, 0.5, 0])
    return widget_rect((parent[0] + a[0] * parent[2], parent[1] + a[1] * parent[3]), fields)


def rects_overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def dist(a, b):
    return math.sqrt(sum((a[i] - b[i]) ** 2 for i in range(len(a))))


def component(n, type_name):
    for c in n.get("components", []):
        if c["type"] == type_name:
            return c
    return None


def road(level_points, root, path):
    n = Checker.find(root, path)
    base = path
    return [level_points[base + "/" + c["name"]] for c in n.get("children", [])]


def check_rules(files, errors):
    def fail(file, what):
        errors.append("%s: %s" % (file, what))

    core = files["prefabs/core"]
    data = component(Checker.find(core, "GameData"), "GameData")
    ladder = data["factoryNewTruckLevels"]
    if ladder[0] != 0 or any(b < a for a, b in zip(ladder, ladder[1:])):
        fail("prefabs/core", "factoryNewTruckLevels must start at 0 and never decrease")
    if len(data["cityDeliveriesLevels"]) != 5 or sorted(data["cityDeliveriesLevels"]) != data["cityDeliveriesLevels"]:
        fail("prefabs/core", "cityDeliveriesLevels must be 5 increasing stages")
    if len(data["productionAmountLevels"]) != LOCATIONS:
        fail("prefabs/core", "productionAmountLevels needs one goal per location")
    if len(data["factories"]) != FACTORIES_PER_LOCATION:
        fail("prefabs/core", "GameData.factories must list one entry per factory of a location")
    truck = files["prefabs/truck"]
    if not Checker.find(truck, "Body/Package"):
        fail("prefabs/truck", "no Body/Package child")

    # The factory scene and one level, as the game puts them together.
    scene = files["scenes/FactoryScene"]
    cam = Checker.find(scene, "Main Camera")
    cam_pos, cam_rot = cam["position"], cam["rotation"]
    fov = component(cam, "Camera")["fieldOfView"]
    scene_steps = component(Checker.find(scene, "MainController"), "MainController")["tutorialSteps"]

    def scene_buttons(n, out):
        if component(n, "Button"):
            out.append(n["name"])
        for c in n.get("children", []):
            scene_buttons(c, out)
        return out

    # A button always does something when pressed; a locked cover's is refused, and answered.
    def unbound(n, path, out):
        b = component(n, "Button")
        if b is not None and not b.get("onClick") and b.get("interactable", True):
            out.append(path)
        for c in n.get("children", []):
            unbound(c, path + "/" + c["name"], out)
        return out

    for file_name, tree in files.items():
        if isinstance(tree, dict) and "name" in tree:
            for path in unbound(tree, tree["name"], []):
                fail(file_name, path + ": a button bound to nothing")

    names = scene_buttons(scene, [])
    dupes = sorted({x for x in names if names.count(x) > 1})
    if dupes:
        fail("scenes/FactoryScene", "button names used twice: " + ", ".join(dupes))
    hud = Checker.find(scene, "HUD")

    # Screen-space buttons outside panels keep to the top and bottom strips while shown at
    # start; panels lie above the world and take every hit while open, so they are left out.
    def hud_buttons(n, path, active, out, every=False, parent=(0, 0, SCREEN_W, SCREEN_H)):
        if component(n, "Panel"):
            return out
        here = active and n.get("active", True)
        own = next((c for c in n.get("components", []) if c["type"] in WIDGET_TYPES), None)
        r = placed_rect(parent, own) if own else parent
        if component(n, "Button") and (here or every):
            out.append((path, r))
        for c in n.get("children", []):
            hud_buttons(c, path + "/" + c["name"], here, out, every, r)
        return out

    for path, rect in hud_buttons(hud, "HUD", True, []):
        if not (rect[1] + rect[3] <= 250 or rect[1] >= SCREEN_H - 300):
            fail("scenes/FactoryScene", "%s covers the middle of the screen at %s" % (path, rect))
        if rect[0] < 0 or rect[1] < 0 or rect[0] + rect[2] > SCREEN_W or rect[1] + rect[3] > SCREEN_H:
            fail("scenes/FactoryScene", "%s lies off the screen at %s" % (path, rect))

    indices = set()
    for n in range(LOCATIONS):
        file = "levels/level%d" % n
        level_root = files[file]
        lv = component(level_root, "Level")
        pts = world_points(level_root)
        if len(lv["tutorialSteps"]) > len(scene_steps):
            fail(file, "more tutorial steps than the scene has")
        for step in lv["tutorialSteps"]:
            if Checker.find(level_root, step).get("active", True):
                fail(file, step + " must start hidden")
        shop = component(Checker.find(level_root, "Office"), "Shop")
        if shop["houses"] != lv["cityHouses"]:
            fail(file, "Shop.houses and Level.cityHouses differ")
        if len(Checker.find(level_root, shop["shopLevels"])["children"]) != 3:
            fail(file, "the office needs 3 visual stages")
        houses = Checker.find(level_root, lv["cityHouses"])["children"]
        spots = Checker.find(level_root, lv["emptySpots"])["children"]
        if len(spots) != len(houses) - 1:
            fail(file, "emptySpots needs one child per house slot but the first")
        if len(lv["factories"]) != len(data["factories"]):
            fail(file, "the level's factory count differs from GameData.factories")

        office = pts["Office"]
        roads = {k: road(pts, level_root, shop[k]) for k in
                 ("pathForwardUp", "pathBackUp", "pathForwardDown", "pathBackDown")}
        for k, r in roads.items():
            if len(r) < 2:
                fail(file, "%s needs at least 2 points" % k)
        for k in ("pathForwardUp", "pathForwardDown"):
            if dist(roads[k][0], office) > 5:
                fail(file, "%s must start at the office" % k)
        for k in ("pathBackUp", "pathBackDown"):
            if dist(roads[k][-1], office) > 5:
                fail(file, "%s must end at the office" % k)

        upper = 0
        targets = []
        for k, slot in enumerate(houses):
            if len(slot.get("children", [])) != 1:
                fail(file, "slot %d must hold one house" % k)
                continue
            path = lv["cityHouses"] + "/" + slot["name"] + "/" + slot["children"][0]["name"]
            targets.append((path, pts[path][0] > UPPER_ROAD_MIN_X))
            upper += pts[path][0] > UPPER_ROAD_MIN_X
        if upper != 3 or len(houses) - upper != 2:
            fail(file, "expected 3 houses on the upper road and 2 on the lower one")
        targets.append((lv["townParking"], False))
        for path, is_upper in targets:
            h = component(Checker.find(level_root, path), "House")
            entrance = road(pts, level_root, h["pathEntrance"])
            exit_ = road(pts, level_root, h["pathExit"])
            stages = Checker.find(level_root, h["levels"])["children"]
            if len(stages) < 2:
                fail(file, path + " needs at least 2 visual stages")
            if not entrance or not exit_:
                fail(file, path + " needs entrance and exit points")
                continue
            fwd = roads["pathForwardUp" if is_upper else "pathForwardDown"] + entrance
            back = exit_ + roads["pathBackUp" if is_upper else "pathBackDown"]
            if dist(back[0], fwd[-1]) > 1.5:
                fail(file, path + ": the way home must start where the way out ends")
            if dist(back[-1], fwd[0]) > 3:
                fail(file, path + ": the way home must end at the office")
            for seq, what in ((fwd, "way out"), (back, "way home")):
                for a, b in zip(seq, seq[1:]):
                    if dist(a, b) > 25:
                        fail(file, "%s: a %s step of %.1f units" % (path, what, dist(a, b)))
            if dist(entrance[-1], pts[path]) > 4:
                fail(file, path + ": the unloading place must be next to the house")

        for i, fpath in enumerate(lv["factories"]):
            fnode = Checker.find(level_root, fpath)
            f = component(fnode, "Factory")
            if f["factoryID"] != i:
                fail(file, fpath + ": factoryID must be its place in the list")
            if f["index"] in indices:
                fail(file, fpath + ": index used twice")
            indices.add(f["index"])
            if f["trucksAmount"] != 0:
                fail(file, fpath + ": an unowned factory starts with no truck")
            if f["maxLevel"] >= ladder[-1] or f["maxLevel"] > 400:
                fail(file, fpath + ": maxLevel out of range")
            if fnode.get("layer") != BUILDINGS_LAYER:
                fail(file, fpath + ": must be on the buildings layer")
            fwd = road(pts, level_root, f["pathForward"])
            back = road(pts, level_root, f["pathBack"])
            if len(fwd) < 2 or len(back) < 2:
                fail(file, fpath + ": roads need 2 points or more")
                continue
            if dist(fwd[0], pts[fpath]) > 4 or dist(back[-1], fwd[0]) > 0.5:
                fail(file, fpath + ": roads must start and end at the factory's parking place")
            if dist(back[0], fwd[-1]) > 0.5:
                fail(file, fpath + ": the way home must start where the way out ends")
            if f["isProduction"]:
                if f["resourcesTargetHouse"] != lv["townParking"]:
                    fail(file, fpath + ": production goes to the town parking")
                if dist(fwd[-1], pts[lv["townParking"]]) > 4:
                    fail(file, fpath + ": the road must end at the town parking")
            elif dist(fwd[-1], office) > 6:
                fail(file, fpath + ": the road must end next to the office")
        if n == 0:
            f0 = component(Checker.find(level_root, lv["factories"][0]), "Factory")
            if f0["buyPrice"] > STARTING_MONEY[0]:
                fail(file, "the first factory must be affordable with the starting money")
        for i, fpath in enumerate(lv["factories"]):
            f = component(Checker.find(level_root, fpath), "Factory")
            if i == 0 and f["buyPrice"] > STARTING_MONEY[n]:
                fail(file, "the first factory must cost no more than the starting money")

        # Framing of the factory scene.
        shown = [("Office", office), ("TownParking", pts[lv["townParking"]])]
        shown += [(p, pts[p]) for p, _ in targets[:-1]]
        factory_screen = []
        for fpath in lv["factories"]:
            s = project(cam_pos, cam_rot, fov, pts[fpath])
            factory_screen.append((fpath, s))
            shown.append((fpath, pts[fpath]))
        for what, p in shown:
            s = project(cam_pos, cam_rot, fov, p)
            if not inside(s):
                fail(file, "%s projects to %s, outside the play area" % (what, s))
        for a in range(len(factory_screen)):
            for b in range(a + 1, len(factory_screen)):
                d = dist(factory_screen[a][1], factory_screen[b][1])
                if d < 150:
                    fail(file, "%s and %s are %.0f px apart on screen" % (factory_screen[a][0],
                                                                          factory_screen[b][0], d))
        # World-space buy signs: on screen, clear of the HUD strips and of each other.
        buy_rects = []
        for fpath in lv["factories"]:
            f = component(Checker.find(level_root, fpath), "Factory")
            s = project(cam_pos, cam_rot, fov, pts[f["buyBtn"]])
            rect = widget_rect(s, component(Checker.find(level_root, f["buyBtn"]), "Button"))
            buy_rects.append((fpath, rect))
            if rect[0] < 0 or rect[0] + rect[2] > SCREEN_W or rect[1] < 250 or rect[1] + rect[3] > SCREEN_H - 300:
                fail(file, "%s: the buy sign at %s leaves the play area" % (fpath, rect))
        for a in range(len(buy_rects)):
            for b in range(a + 1, len(buy_rects)):
                if rects_overlap(buy_rects[a][1], buy_rects[b][1]):
                    fail(file, "the buy signs of %s and %s overlap: %s %s" % (buy_rects[a][0], buy_rects[b][0], buy_rects[a][1], buy_rects[b][1]))
        for path, rect in hud_buttons(hud, "HUD", True, [], every=True):
            for fpath, buy in buy_rects:
                if rects_overlap(rect, buy):
                    fail(file, "%s overlaps the buy sign of %s" % (path, fpath))
        office_screen = project(cam_pos, cam_rot, fov, office)
        for fpath, rect in buy_rects:
            if rects_overlap(rect, (office_screen[0] - 60, office_screen[1] - 60, 120, 120)):
                fail(file, "the buy sign of %s covers the office" % fpath)

    # Framing of the world map.
    world = files["scenes/World"]
    cam = Checker.find(world, "Main Camera")
    wpts = world_points(world)
    marks = Checker.find(world, "Map/Marks")["children"]
    if len(marks) != LOCATIONS or len(Checker.find(world, "Map/Levels")["children"]) != LOCATIONS:
        fail("scenes/World", "the map needs one view and one mark per location")
    screen = []
    for m in marks:
        s = project(cam["position"], cam["rotation"], component(cam, "Camera")["fieldOfView"],
                    wpts["Map/Marks/" + m["name"]])
        screen.append(s)
        if not inside(s):
            fail("scenes/World", "%s projects to %s, off the screen" % (m["name"], s))
    for a in range(len(screen)):
        for b in range(a + 1, len(screen)):
            if screen[a] and screen[b] and dist(screen[a], screen[b]) < 150:
                fail("scenes/World", "marks %d and %d are too close on screen" % (a, b))
    pos = list(map(tuple, [m["position"] for m in marks]))
    if len(set(pos)) != len(pos):
        fail("scenes/World", "marks must stand at distinct places")
    s = project(cam["position"], cam["rotation"], 60, wpts["Map/EntryMarker"])
    if not inside(s):
        fail("scenes/World", "the entry marker projects off the screen")
    # Every title, and the entry marker's caption wherever the marker stands, clear of the others.
    fov = component(cam, "Camera")["fieldOfView"]

    def label_rect(path, offset=(0, 0, 0)):
        text = component(Checker.find(world, path + "/Text"), "Label")
        return widget_rect(project(cam["position"], cam["rotation"], fov, add(wpts[path], offset)), text)

    titles = [("title %d" % i, label_rect("Map/Regions/Region%d/Title" % i)) for i in range(LOCATIONS)]
    caption = Checker.find(world, "Map/EntryMarker/Caption")
    for i in range(LOCATIONS):
        at = add(wpts["Map/Marks/Mark%d" % i], sub(wpts["Map/EntryMarker/Caption"], wpts["Map/EntryMarker"]))
        text = component(Checker.find(caption, "Text"), "Label")
        titles.append(("the caption on %d" % i, widget_rect(project(cam["position"], cam["rotation"], fov, at),
                                                              text)))
    for a in range(len(titles)):
        if not inside((titles[a][1][0], titles[a][1][1]), 0, SCREEN_W, 0, SCREEN_H):
            fail("scenes/World", "%s leaves the screen" % titles[a][0])
        for b in range(a + 1, min(len(titles), LOCATIONS)):
            if rects_overlap(titles[a][1], titles[b][1]):
                fail("scenes/World", "%s overlaps %s" % (titles[a][0], titles[b][0]))
    for i in range(LOCATIONS):
        for a in range(LOCATIONS):
            if rects_overlap(titles[LOCATIONS + i][1], titles[a][1]):
                fail("scenes/World", "%s overlaps %s" % (titles[LOCATIONS + i][0], titles[a][0]))


def run_checks(files, schema):
    checker = Checker(schema, files)
    for name in files:
        checker.check_file(name)
    errors = list(checker.errors)
    if not errors:
        check_rules(files, errors)
    return errors


def option_value(argv, name, what):
    if name not in argv:
        return None
    at = argv.index(name) + 1
    if at >= len(argv):
        raise SystemExit("%s needs %s" % (name, what))
    return argv[at]


def main(argv):
    check_only = "--check" in argv
    schema_file = Path(option_value(argv, "--schema", "a schema file") or SCHEMA_FILE)
    binary = option_value(argv, "--schema-from", "the path of the built cargotown binary")
    if binary:
        Schema.refresh(binary, schema_file)
    schema = Schema(schema_file)
    files = {name: normalize(tree) for name, tree in build_all(schema).items()}
    errors = run_checks(files, schema)
    if errors:
        for e in errors:
            print("error: " + e, file=sys.stderr)
        return 1
    stale = []
    for name, tree in files.items():
        path = CONTENT / (name + ".json")
        text = render(name, tree)
        if check_only:
            if not path.is_file() or path.read_text(encoding="utf-8") != text:
                stale.append(str(path.relative_to(ROOT)))
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        if not path.is_file() or path.read_text(encoding="utf-8") != text:
            path.write_text(text, encoding="utf-8")
    if stale:
        print("out of date (run tools/content/generate_content.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    print("content %s: %d files" % ("up to date" if check_only else "written", len(files)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
