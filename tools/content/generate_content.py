#!/usr/bin/env python3
"""Writes the game's content: settings, prefabs, scenes and the six location levels.

Run from the repository root:

    python3 tools/content/generate_content.py           # check, then (re)write content/
    python3 tools/content/generate_content.py --check   # check, and compare with content/

Before anything is written the generated trees are checked against the component classes
declared in the C++ sources (their static Describe functions): every required field is
present, no runtime state is set, values have the declared kinds, every reference resolves
to a node (with the right component), every button call names a registered method. The
camera framing of the map and of the factory scene is checked by projecting the important
points the way engine/camera.cpp does.

Only the standard library is used and the output is deterministic.
"""

import copy
import json
import math
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"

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


def world_canvas():
    return comp("Canvas", screenSpace=False)


def waypoints(name, points):
    """A road: a node whose children are its points, in driving order."""
    return node(name, children=[node("P%d" % i, position=p) for i, p in enumerate(points)])


def relative_road(name, points, origin):
    """A road below a node placed at `origin`, from points in level coordinates."""
    return waypoints(name, [sub(p, origin) for p in points])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def delivery_bar(path, name, position, sprite="bar_delivery", with_canvas=True):
    """A DeliveryCanvas node: <name>/Progress (background) holding <name>/Progress/Bar."""
    comps = [world_canvas()] if with_canvas else []
    comps.append(comp("DeliveryCanvas",
                      bar=path + "/Progress/Bar",
                      progressBar=path + "/Progress",
                      particleCoin=path + "/CoinParticles",
                      particleResource=path + "/ResourceParticles"))
    return node(name, components=comps, position=position, children=[
        node("Progress", components=[image("bar_background", size=(150, 26))], children=[
            node("Bar", components=[fill_image(sprite, size=(144, 20), fill=0)]),
        ]),
        node("CoinParticles", components=[comp("ParticleEmitter")]),
        node("ResourceParticles", components=[comp("ParticleEmitter")]),
    ])


# ---------------------------------------------------------------------------------------
# Balance tables
# ---------------------------------------------------------------------------------------

# Entry i: the factory level at which the factory gets its (i + 1)-th truck. The last entry
# lies above every level a factory can reach.
FACTORY_NEW_TRUCK_LEVELS = [0, 10, 25, 50, 75, 100, 150, 200, 300, 400, 500, 1000]
MAX_FACTORY_LEVEL = 400
MAX_MANAGER_LEVEL = 10
# Cumulative deliveries that complete each of the five city stages.
CITY_DELIVERIES_LEVELS = [10, 25, 45, 70, 100]
# Truckloads of the production phase that complete each location.
PRODUCTION_AMOUNT_LEVELS = [30, 60, 120, 240, 480, 960]

# The money a location starts with (the first one starts with the save's 100), and the
# factor its prices get: the starting money over the first location's.
STARTING_MONEY = [100, 1500, 25000, 335000, 4150000, 51250000]
PRICE_SCALE = [m // STARTING_MONEY[0] for m in STARTING_MONEY]
# What a delivery earns grows a little slower than the prices do, so every location asks
# for a few more upgrades than the one before it.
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
PRODUCTION_ICONS = ["icon_bricks", "icon_cement", "icon_planks", "icon_steel", "icon_stone",
                    "icon_energy"]

# The first location's factories; the fifth one supplies the town parking.
#   buy price, truck capacity, truck speed (units/s), production (truckloads/s),
#   unloading (truckloads/s), upgrade price, manager upgrade price
BASE_FACTORIES = [
    dict(buyPrice=50, capacity=1, speed=4.0, production=0.5, unloading=1.0, upgrade=10, manager=100),
    dict(buyPrice=150, capacity=2, speed=4.5, production=0.4, unloading=1.0, upgrade=30, manager=300),
    dict(buyPrice=400, capacity=4, speed=5.0, production=0.33, unloading=1.0, upgrade=80, manager=800),
    dict(buyPrice=1000, capacity=8, speed=5.5, production=0.25, unloading=1.0, upgrade=200, manager=2000),
    dict(buyPrice=250, capacity=2, speed=5.0, production=0.4, unloading=1.0, upgrade=50, manager=500),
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
        basicUpgradePrice=base["upgrade"] * scale,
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
        node("SDKManager", components=[comp("SDKManager")]),
        node("AudioController", components=[comp("AudioSource"),
                                            comp("AudioController", source="AudioController")]),
    ])


def build_truck():
    return node("Truck", components=[comp("Truck", package="Package")], children=[
        node("Body", position=(0, 0.6, 0)),
        node("Package", position=(0, 1.4, -0.4), active=False),
    ])


def build_progress_step():
    # Steps are placed by x along the city bar, which starts 110 px from the left edge.
    return node("ProgressStep", components=[image("progress_step", anchor=(0, 0.1), size=(20, 40))])


# ---------------------------------------------------------------------------------------
# The world map scene
# ---------------------------------------------------------------------------------------

WORLD_CAMERA_POS = (0, 48, -40)
WORLD_CAMERA_ROT = (55, 0, 0)
MARK_POSITIONS = [(-8, 0, -10), (7, 0, -6), (-7, 0, 0), (8, 0, 5), (-6, 0, 11), (5, 0, 17)]


def build_world():
    views = []
    for i, title in enumerate(LOCATION_TITLES):
        views.append(node("Location%d" % i, active=(i == 0), children=[
            node("Terrain", components=[], position=(0, -0.1, 3)),
            node("Landmark", position=MARK_POSITIONS[i]),
            node("Title", components=[world_canvas()], position=add(MARK_POSITIONS[i], (0, 3, 0)),
                 children=[node("Text", components=[label(title, size=(300, 60))])]),
        ]))
    marks = [node("Mark%d" % i, position=p, active=False, children=[
        node("Flag", position=(0, 1.5, 0)),
    ]) for i, p in enumerate(MARK_POSITIONS)]
    return node("World", children=[
        instance("prefabs/core", "Core"),
        node("Main Camera", components=[comp("Camera", fieldOfView=60.0, isMain=True)],
             position=WORLD_CAMERA_POS, rotation=WORLD_CAMERA_ROT),
        node("WorldController", components=[comp(
            "WorldController", levels="Map/Levels", factories="Map/Marks",
            newFactoryBtn="Map/EntryMarker")]),
        node("Map", children=[
            node("Levels", children=views),
            node("Marks", children=marks),
            node("EntryMarker", tag="AddFactoryBtn", layer=0, position=MARK_POSITIONS[0],
                 components=[comp("SphereCollider", radius=2.0)], children=[
                     node("Caption", components=[world_canvas()], position=(0, 3, 0), children=[
                         node("Text", components=[label("PLAY", size=(200, 70))]),
                     ]),
                 ]),
        ]),
        node("Seasons", components=[comp("Controller", spring="Seasons/Spring", winter="Seasons/Winter")],
             children=[
                 node("Spring", children=[node("Meadows"), node("Blossoms")]),
                 node("Winter", active=False, children=[node("Snow"), node("Ice")]),
             ]),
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


def final_tutorial_text(location):
    return ("The town of %s is built! Buy the %s and bring its goods to the town parking."
            % (LOCATION_TITLES[location], FACTORY_TITLES[location][PRODUCTION_FACTORY]))


# Popups sit above the band of the factories' buy signs (world-space buttons come later in
# the scene than the HUD, so they would win the hit test where they overlap).
POPUP_ANCHOR = (0.5, 0.45)


def panel(name, comps, children, size=(960, 1100), active=False):
    background = image("panel", anchor=POPUP_ANCHOR, size=size, raycast=True)
    return node(name, components=comps + [background], children=children, active=active)


def boost_calls(gui_methods, method):
    """The boosts live on the long-lived GameData, whose copy in this scene removes itself
    when the scene loads, so a button cannot target it. Bound through the HUD's GameGUI
    once it forwards the call; left unbound until then."""
    return [call("HUD", "GameGUI." + method)] if method in gui_methods else []


def build_factory_scene(gui_methods=()):
    hud = "HUD"
    gui_target = "HUD"
    mc = "MainController"
    top = 0.0
    bar_anchor = (0, 0.1)

    money_bar = node("MoneyBar", children=[
        node("MoneyIcon", components=[image("icon_coin", anchor=(0, top), pos=(60, 70), size=(70, 70))]),
        node("TotalMoney", components=[label("$100", anchor=(0, top), pos=(280, 70), size=(400, 80))]),
        node("DeliveryMoney", components=[label("$5/<sprite index=0>", anchor=(0, top), pos=(280, 135),
                                                size=(400, 50))]),
    ])
    construction = node("ConstructionProgress", children=[
        node("CityIcon", components=[image("icon_city", anchor=bar_anchor, pos=(60, 0), size=(70, 70))]),
        node("CityBar", components=[fill_image("bar_city", anchor=bar_anchor, pos=(505, 0), size=(790, 36),
                                               fill=0)]),
        node("ProgressSteps"),
        node("DeliveriesAmount", components=[label("0 / %d" % CITY_DELIVERIES_LEVELS[-1], anchor=bar_anchor,
                                                   pos=(505, 0), size=(300, 40))]),
    ])
    production = node("ProductionProgress", active=False, children=[
        node("ProductionIcon", components=[image(PRODUCTION_ICONS[0], anchor=bar_anchor, pos=(60, 0),
                                                 size=(70, 70))]),
        node("ProductionBar", components=[fill_image("bar_production", anchor=bar_anchor, pos=(505, 0),
                                                     size=(790, 36), fill=0)]),
        node("ProductionAmount", components=[label("0 / %d" % PRODUCTION_AMOUNT_LEVELS[0], anchor=bar_anchor,
                                                   pos=(505, 0), size=(300, 40))]),
    ])
    right = (1, top)
    boosts = [
        node("MoneyUpBtn", tag="MoneyUpBtn", components=[
            button(anchor=right, pos=(-275, 75), size=(170, 110), on_click=boost_calls(gui_methods, "MoneyUp")),
            image("btn_money_up", anchor=right, pos=(-275, 75), size=(170, 110))],
             children=[
                 node("Icon", components=[image("icon_money_up", anchor=right, pos=(-300, 75), size=(60, 60))]),
                 node("Multiplier", components=[label("2X", anchor=right, pos=(-240, 75), size=(90, 50))]),
             ]),
        node("MoneyUpBlock", tag="MoneyUpBlock", components=[
            image("block_money_up", anchor=right, pos=(-275, 75), size=(170, 110))], children=[
                node("Timer", components=[label("03:00", anchor=right, pos=(-240, 75), size=(100, 50))]),
                node("Icon", components=[image("icon_money_up", anchor=right, pos=(-300, 75), size=(60, 60))]),
            ]),
        node("SpeedUpBtn", tag="SpeedUpBtn", components=[
            button(anchor=right, pos=(-95, 75), size=(170, 110), on_click=boost_calls(gui_methods, "SpeedUp")),
            image("btn_speed_up", anchor=right, pos=(-95, 75), size=(170, 110))],
             children=[
                 node("Icon", components=[image("icon_speed_up", anchor=right, pos=(-120, 75), size=(60, 60))]),
                 node("Offer", components=[label("03:00", anchor=right, pos=(-60, 75), size=(100, 50))]),
             ]),
        node("SpeedUpBlock", tag="SpeedUpBlock", components=[
            image("block_speed_up", anchor=right, pos=(-95, 75), size=(170, 110))], children=[
                node("Timer", components=[label("03:00", anchor=right, pos=(-60, 75), size=(100, 50))]),
                node("Icon", components=[image("icon_speed_up", anchor=right, pos=(-120, 75), size=(60, 60))]),
            ]),
    ]
    bottom = (0.5, 1)
    tap_speed = node("TapSpeedBtn", components=[
        button(anchor=bottom, pos=(0, -160), size=(320, 170), on_click=[call(mc, "MainController.TapTapSpeed")]),
        comp("TapSpeedBtn", btnText="HUD/TapSpeedBtn/Caption", valueText="HUD/TapSpeedBtn/Value",
             value="HUD/TapSpeedBtn/Value", bar="HUD/TapSpeedBtn/Bar"),
    ], children=[
        node("Background", components=[image("btn_tap", anchor=bottom, pos=(0, -160), size=(320, 170))]),
        node("Bar", components=[fill_image("bar_tap", anchor=bottom, pos=(0, -95), size=(280, 24), fill=0)]),
        node("Caption", components=[label("TAP!", anchor=bottom, pos=(0, -175), size=(280, 80))]),
        node("Value", active=False, components=[label("1.00X", anchor=bottom, pos=(0, -175), size=(280, 80))]),
    ])
    money_rv = node("MoneyRVBtn", tag="MoneyRVBtn", components=[
        button(anchor=(0, 1), pos=(150, -160), size=(240, 150)),
        image("btn_money_rv", anchor=(0, 1), pos=(150, -160), size=(240, 150)),
    ], children=[
        node("Amount", components=[label("$0", anchor=(0, 1), pos=(150, -140), size=(220, 60))]),
    ])
    debug_money = node("DebugMoneyBtn", components=[
        comp("MoneyButton", money=1000.0),
        button(anchor=(1, 1), pos=(-140, -230), size=(220, 90),
               on_click=[call("HUD/DebugMoneyBtn", "MoneyButton.AddMoney")]),
    ], children=[node("Text", components=[label("+$1000", anchor=(1, 1), pos=(-140, -230), size=(200, 60))])])
    debug_deliveries = node("DebugDeliveriesBtn", components=[
        comp("MoneyButton", money=0.0),
        button(anchor=(1, 1), pos=(-140, -120), size=(220, 90),
               on_click=[call("HUD/DebugDeliveriesBtn", "MoneyButton.AddDeliveries")]),
    ], children=[node("Text", components=[label("+100 deliveries", anchor=(1, 1), pos=(-140, -120),
                                                size=(200, 60))])])

    center = POPUP_ANCHOR
    factory_panel = panel("FactoryPanel", [comp("FactoryUpgradePanel")], [
        node("Title", components=[label("Factory", anchor=center, pos=(0, -460), size=(700, 90))]),
        node("Info", components=[label("", anchor=center, pos=(0, -100), size=(860, 500))]),
        node("CloseFactoryBtn", components=[button(anchor=center, pos=(410, -480), size=(110, 110),
                                                   on_click=[call(gui_target, "GameGUI.CloseFactoryInfo")])]),
    ])
    shop_panel = panel("ShopPanel", [comp("ShopUpgradePanel")], [
        node("Title", components=[label("Office", anchor=center, pos=(0, -460), size=(700, 90))]),
        node("Info", components=[label("", anchor=center, pos=(0, -100), size=(860, 500))]),
        node("CloseShopBtn", components=[button(anchor=center, pos=(410, -480), size=(110, 110),
                                                on_click=[call(gui_target, "GameGUI.CloseShowInfo")])]),
    ])
    welcome_panel = panel("WelcomePanel", [], [
        node("WelcomeTitle", components=[label("Welcome back!", anchor=center, pos=(0, -300), size=(800, 100))]),
        node("WelcomeText", components=[label("While you were away your trucks earned", anchor=center,
                                              pos=(0, -180), size=(800, 80))]),
        node("WelcomeAmount", components=[label("<sprite index=0> $0", anchor=center, pos=(0, -60),
                                                size=(800, 100))]),
        node("CollectBtn", components=[button(anchor=center, pos=(-200, 200), size=(320, 120),
                                              on_click=[call(gui_target, "GameGUI.CollectReward")])],
             children=[node("Text", components=[label("Collect", anchor=center, pos=(-200, 200),
                                                       size=(300, 80))])]),
        node("Welcome5xBtn", components=[button(anchor=center, pos=(200, 200), size=(320, 120))],
             children=[node("Text", components=[label("x5", anchor=center, pos=(200, 200), size=(300, 80))])]),
        node("WelcomeInactiveImage", components=[image("btn_inactive", anchor=center, pos=(200, 200),
                                                       size=(320, 120))]),
    ], size=(900, 800))
    level_complete = panel("LevelCompletePanel", [], [
        node("Title", components=[label("Location complete!", anchor=center, pos=(0, -200), size=(800, 100))]),
        node("NextLevelBtn", components=[button(anchor=center, pos=(0, 200), size=(420, 140),
                                                on_click=[call(gui_target, "GameGUI.GoToNextLevel")])],
             children=[node("Text", components=[label("Next location", anchor=center, pos=(0, 200),
                                                       size=(400, 80))])]),
    ], size=(900, 700))
    prestige = panel("PrestigePanel", [], [
        node("Title", components=[label("Every location is complete!", anchor=center, pos=(0, -200),
                                        size=(800, 100))]),
        node("PrestigeBtn", components=[button(anchor=center, pos=(0, 200), size=(420, 140),
                                               on_click=[call(gui_target, "GameGUI.StartPrestige")])],
             children=[node("Text", components=[label("Start again, x3 income", anchor=center, pos=(0, 200),
                                                       size=(400, 80))])]),
    ], size=(900, 700))
    finals = []
    for i in range(LOCATIONS):
        finals.append(panel("FinalTutorial%d" % i, [], [
            node("Text", components=[label(final_tutorial_text(i), anchor=center, pos=(0, -120),
                                           size=(800, 400))]),
            node("FinalTutorialCloseBtn%d" % i, components=[
                button(anchor=center, pos=(0, 220), size=(360, 130),
                       on_click=[call(mc, "MainController.CloseFinalTutorial")])],
                 children=[node("Text", components=[label("OK", anchor=center, pos=(0, 220), size=(300, 80))])]),
        ], size=(900, 900)))

    gui = comp(
        "GameGUI",
        inputController="InputController",
        mainController=mc,
        packagesProgressBar=None,
        packagesAmount=None,
        totalMoneyText="HUD/MoneyBar/TotalMoney",
        deliveryMoneyText="HUD/MoneyBar/DeliveryMoney",
        moneyRVamountText="HUD/MoneyRVBtn/Amount",
        cityProgressBar="HUD/ConstructionProgress/CityBar",
        deliveriesAmount="HUD/ConstructionProgress/DeliveriesAmount",
        productionProgressBar="HUD/ProductionProgress/ProductionBar",
        productionAmountText="HUD/ProductionProgress/ProductionAmount",
        constructionProgress="HUD/ConstructionProgress",
        productionProgress="HUD/ProductionProgress",
        productionProgressIcon="HUD/ProductionProgress/ProductionIcon",
        progressStepPrefab="prefabs/progress_step",
        progressSteps="HUD/ConstructionProgress/ProgressSteps",
        factoryPanel="HUD/FactoryPanel",
        shopPanel="HUD/ShopPanel",
        welcomePanel="HUD/WelcomePanel",
        welcomeAmount="HUD/WelcomePanel/WelcomeAmount",
        welcome5xBtn="HUD/WelcomePanel/Welcome5xBtn",
        welcomeInactiveImage="HUD/WelcomePanel/WelcomeInactiveImage",
        levelCompletePanel="HUD/LevelCompletePanel",
        prestigePanel="HUD/PrestigePanel",
    )
    hud_node = node(hud, components=[comp("Canvas", screenSpace=True), gui], children=[
        money_bar, construction, production, *boosts, tap_speed, money_rv, debug_money, debug_deliveries,
        factory_panel, shop_panel, welcome_panel, level_complete, prestige, *finals,
    ])

    steps = []
    for i, text in enumerate(TUTORIAL_TEXTS):
        steps.append(node("Step%d" % i, active=False,
                          components=[image("tutorial_bubble", anchor=(0.5, 0), pos=(0, 330), size=(900, 110))],
                          children=[node("Text", components=[label(text, anchor=(0.5, 0), pos=(0, 330),
                                                                   size=(860, 90))])]))

    return node("FactoryScene", children=[
        instance("prefabs/core", "Core"),
        node("Main Camera", components=[comp("Camera", fieldOfView=60.0, isMain=True)],
             position=FACTORY_CAMERA_POS, rotation=FACTORY_CAMERA_ROT),
        node("MainController", components=[comp(
            "MainController",
            gameGUI=hud,
            tutorialSteps=["Tutorial/Step%d" % i for i in range(len(TUTORIAL_TEXTS))],
            finalTutorial=["HUD/FinalTutorial%d" % i for i in range(LOCATIONS)],
            factoryPanel="HUD/FactoryPanel",
            shopPanel="HUD/ShopPanel")]),
        node("InputController", components=[comp(
            "InputController", gameGUI=hud, buildingsMask=1 << BUILDINGS_LAYER,
            balloonMask=1 << BALLOON_LAYER)]),
        node("Tutorial", components=[comp("Canvas", screenSpace=True)], children=steps),
        hud_node,
    ])


# ---------------------------------------------------------------------------------------
# Levels
# ---------------------------------------------------------------------------------------

def build_house(base, stages, position, animated, roads, bar_height=6.0):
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
    levels = [node(s, active=(k == 0)) for k, s in enumerate(stages)]
    return comps, [
        node("Levels", children=levels),
        relative_road("Entrance", entrance, position),
        relative_road("Exit", exit_, position),
        node("Smoke", position=(0, 3, 0), components=[comp("ParticleEmitter")]),
        node("Canvas", active=False, position=(0, bar_height, 0), components=[world_canvas()], children=[
            node("ProgressBar", components=[fill_image("bar_house", size=(140, 22), fill=0)]),
        ]),
        node("CoinSpawn", position=(0, 4, 0)),
        delivery_bar(base + "/DeliveryBar", "DeliveryBar", (0, bar_height - 1.5, 0), with_canvas=True),
    ]


def build_city(location):
    slots = []
    for k, pos in enumerate(HOUSE_SLOTS_POS):
        base = "City/Houses/Slot%d/House" % k
        comps, children = build_house(base, HOUSE_STAGE_NAMES, pos, animated=k in (0, 2),
                                      roads=house_roads(pos))
        slots.append(node("Slot%d" % k, position=pos, children=[node("House", components=comps,
                                                                     children=children)]))
    parking_comps, parking_children = build_house(
        "City/TownParking", ["Lot", "Depot"], TOWN_PARKING_POS, animated=False, roads=parking_roads(),
        bar_height=5.0)
    environment = [node(name, position=pos, active=(j == 0)) for j, (name, pos) in enumerate(CITY_ENVIRONMENT)]
    spots = [node("Spot%d" % k, position=HOUSE_SLOTS_POS[k]) for k in range(1, HOUSE_SLOTS)]
    return node("City", children=[
        node("Houses", children=slots),
        node("TownParking", position=TOWN_PARKING_POS, components=parking_comps, children=parking_children),
        node("Environment", children=environment),
        node("EmptySpots", children=spots),
        node("SecondStage", active=False, children=[
            node("Cranes", position=(-8, 0, 22)),
            node("Warehouses", position=(-24, 0, 8)),
            node("Sign", position=(TOWN_PARKING_POS[0], 4, TOWN_PARKING_POS[2]),
                 components=[world_canvas()], children=[
                     node("Text", components=[label(FACTORY_TITLES[location][PRODUCTION_FACTORY] + " goods here",
                                                    pos=(0, -90), size=(300, 50))]),
                 ]),
        ]),
        node("Confetti", position=(0, 8, 20), components=[comp("ParticleEmitter")]),
    ])


def build_office():
    fu, bu, fd, bd = office_roads()
    base = "Office"
    shop = comp("Shop",
                truckPrefab="prefabs/truck",
                pathForwardUp=base + "/Roads/ForwardUp",
                pathBackUp=base + "/Roads/BackUp",
                pathForwardDown=base + "/Roads/ForwardDown",
                pathBackDown=base + "/Roads/BackDown",
                houses="City/Houses",
                shopLevels=base + "/Levels",
                trucksAmountText=base + "/StockCanvas/TrucksAmount",
                deliveryCanvasIncome=base + "/IncomeBar",
                deliveryCanvasOutcome=base + "/OutcomeBar")
    office_pos = (0, 0, 0)
    return node("Office", layer=BUILDINGS_LAYER, position=office_pos,
                components=[comp("BoxCollider", size=list(OFFICE_SIZE), center=[0, 2, 0]), shop], children=[
        node("Levels", children=[node("Small", active=True), node("Medium", active=False),
                                 node("Large", active=False)]),
        node("Roads", children=[
            waypoints("ForwardUp", fu), waypoints("BackUp", bu),
            waypoints("ForwardDown", fd), waypoints("BackDown", bd),
        ]),
        node("StockCanvas", position=(0, 6, 0), components=[world_canvas()], children=[
            node("StockBar", components=[fill_image("bar_stock", size=(160, 24), fill=0,
                                                    color=(0.3137255, 0.6392157, 0.9019608, 1))]),
            node("StockAmount", components=[label("0", pos=(0, -34), size=(160, 40))]),
            node("TrucksAmount", components=[label("2", pos=(115, 0), size=(60, 40))]),
        ]),
        delivery_bar("Office/IncomeBar", "IncomeBar", (0, 4, -3.5)),
        delivery_bar("Office/OutcomeBar", "OutcomeBar", (0, 4, 3.5)),
    ])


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
        truckPrefab="prefabs/truck",
        pathForward=base + "/PathForward",
        pathBack=base + "/PathBack",
        shop="Office",
        levels=base + "/Levels",
        mainCanvas=base + "/MainCanvas",
        buyCanvas=base + "/BuyCanvas",
        factoryPrice=base + "/BuyCanvas/Price",
        buyBtn=base + "/BuyCanvas/BuyBtn",
        confetti=base + "/Confetti",
        trucksAmountText=base + "/MainCanvas/TrucksAmount",
        deliveryCanvas=base + "/MainCanvas/DeliveryBar",
        trucksAmount=0,
    )
    return node("Factory%d" % i, layer=BUILDINGS_LAYER, position=pos,
                components=[comp("BoxCollider", size=list(FACTORY_SIZE), center=[0, 2, 0]), factory], children=[
        node("Levels", children=[node("Workshop", active=True), node("Plant", active=False),
                                 node("Complex", active=False)]),
        relative_road("PathForward", forward, pos),
        relative_road("PathBack", back, pos),
        node("MainCanvas", active=False, position=(0, 5, 0), components=[world_canvas()], children=[
            node("TrucksAmount", components=[label("0", pos=(-85, 0), size=(60, 40))]),
            delivery_bar(base + "/MainCanvas/DeliveryBar", "DeliveryBar", (0, 0, 0), with_canvas=False),
        ]),
        node("BuyCanvas", position=(0, 5, 0), components=[world_canvas()], children=[
            node("BuyBtn", components=[button(size=(220, 90),
                                              on_click=[call(base, "Factory.BuyFactory")])]),
            node("Price", components=[label("<sprite index=0> $%d" % p["buyPrice"], size=(200, 60))]),
        ]),
        node("Confetti", position=(0, 4, 0), components=[comp("ParticleEmitter")]),
    ])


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
        node("Hint0", active=False, position=(f0[0], 12, f0[2]), components=[world_canvas()], children=[
            node("Arrow", components=[image("tutorial_arrow", size=(80, 100))]),
            node("Text", components=[label("Buy me!", pos=(0, -80), size=(240, 60))]),
        ]),
        node("Hint1", active=False, position=(0, 9, 0), components=[world_canvas()], children=[
            node("Arrow", components=[image("tutorial_arrow", size=(80, 100))]),
            node("Text", components=[label("Goods arrive here", pos=(0, -80), size=(300, 60))]),
        ]),
    ])
    return node("Level%d" % location, components=[level], children=[
        node("Ground", position=(0, -0.1, 5)),
        build_office(),
        node("Factories", children=factories),
        build_city(location),
        hints,
    ])


# ---------------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------------

def build_all(schema):
    gui_methods = schema.methods.get(schema.registered.get("GameGUI"), set())
    files = {
        "settings": {"fixedTimestep": 0.02},
        "prefabs/core": build_core(),
        "prefabs/truck": build_truck(),
        "prefabs/progress_step": build_progress_step(),
        "scenes/World": build_world(),
        "scenes/FactoryScene": build_factory_scene(gui_methods),
    }
    for n in range(LOCATIONS):
        files["levels/level%d" % n] = build_level(n)
    return files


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
# Checks: the component classes, read from the C++ sources
# ---------------------------------------------------------------------------------------

class Schema:
    def __init__(self):
        self.registered = {}   # content name -> C++ class
        self.fields = {}       # class -> list of (name, use, owner, member)
        self.methods = {}      # class -> set of method names
        self.parents = {}      # class -> base class
        self.members = {}      # (class, member) -> declared type
        self._read()

    def _sources(self):
        files = sorted((ROOT / "engine").glob("*.h")) + sorted((ROOT / "engine").glob("*.cpp"))
        files += sorted((ROOT / "game").rglob("*.h")) + sorted((ROOT / "game").rglob("*.cpp"))
        return [(f, f.read_text(encoding="utf-8")) for f in files]

    @staticmethod
    def _body(text, open_index):
        depth = 0
        for i in range(open_index, len(text)):
            if text[i] == "{":
                depth += 1
            elif text[i] == "}":
                depth -= 1
                if depth == 0:
                    return text[open_index + 1:i]
        raise ValueError("unbalanced braces")

    def _read(self):
        sources = self._sources()
        field_re = re.compile(r'f\.(Editor|Optional|State)\(\s*"(\w+)"\s*,\s*&(\w+)::(\w+)\s*\)')
        method_re = re.compile(r'f\.Method\(\s*"(\w+)"')
        describe_re = re.compile(
            r'void\s+(?:\w+::)?Describe\s*\(\s*(?:engine::)?FieldSet<(\w+)>\s*&\s*\w*\s*\)\s*(?:const\s*)?\{')
        widget_re = re.compile(r'static\s+void\s+DescribeWidget\s*\(\s*auto\s*&\s*f\s*\)\s*\{')
        class_re = re.compile(r'\b(?:class|struct)\s+(\w+)\s*(?::\s*public\s+(?:[\w:]+::)?(\w+))?\s*\{')
        widget_fields = []
        for path, text in sources:
            for m in re.finditer(r'Register<(\w+)>\("(\w+)"\)', text):
                self.registered[m.group(2)] = m.group(1)
            for m in widget_re.finditer(text):
                body = self._body(text, m.end() - 1)
                widget_fields = [(g[1], g[0], g[2], g[3]) for g in field_re.findall(body)]
            if path.suffix == ".h":
                for m in class_re.finditer(text):
                    name, parent = m.group(1), m.group(2)
                    if parent:
                        self.parents[name] = parent
                    body = self._body(text, m.end() - 1)
                    self._members(name, body)
        for path, text in sources:
            for m in describe_re.finditer(text):
                cls = m.group(1)
                body = self._body(text, m.end() - 1)
                fields = []
                if "DescribeWidget(f)" in body:
                    fields += widget_fields
                fields += [(g[1], g[0], g[2], g[3]) for g in field_re.findall(body)]
                self.fields[cls] = fields
                self.methods[cls] = set(method_re.findall(body))
        missing = [c for c in self.registered.values() if c not in self.fields]
        if missing:
            raise SystemExit("no Describe found for: " + ", ".join(missing))

    def _members(self, cls, body):
        # Drop nested bodies (inline functions) so that only declarations remain.
        flat, depth = [], 0
        for ch in body:
            if ch == "{":
                depth += 1
                flat.append("{" if depth == 1 else "")
                continue
            if ch == "}":
                depth -= 1
                flat.append("}" if depth == 0 else "")
                continue
            if depth == 0:
                flat.append(ch)
        text = "".join(flat)
        text = re.sub(r"//[^\n]*", "", text)
        decl_re = re.compile(r'(?:^|[;}\n])\s*(?:static\s+|inline\s+|mutable\s+)*'
                             r'((?:[\w:]+)(?:<[^;{}()=]*>)?\s*\**)\s+(\w+)\s*(?:=[^;]*|\{\})?;')
        for m in decl_re.finditer(text):
            self.members[(cls, m.group(2))] = re.sub(r"\s+", "", m.group(1))

    def member_type(self, cls, member):
        c = cls
        while c:
            if (c, member) in self.members:
                return self.members[(c, member)]
            c = self.parents.get(c)
        return None

    def is_a(self, cls, base):
        c = cls
        while c:
            if c == base:
                return True
            c = self.parents.get(c)
        return False

    def kind(self, type_text):
        t = type_text.replace("engine::", "").replace("game::", "").replace("std::", "")
        if t.startswith("vector<") and t.endswith(">"):
            return ("list", self.kind(t[len("vector<"):-1]))
        if t == "bool":
            return ("bool",)
        if t in ("int", "int32_t", "int64_t", "uint32_t", "size_t"):
            return ("int",)
        if t in ("float", "double"):
            return ("number",)
        if t == "string":
            return ("text",)
        if t in ("Vec3", "Color", "Prefab", "MethodCall"):
            return (t,)
        if t == "Node*":
            return ("node",)
        if t.endswith("*"):
            return ("component", t[:-1])
        return ("other", t)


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

    def classes_on(self, n):
        return [self.schema.registered.get(c["type"]) for c in n.get("components", [])]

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
        cls = self.schema.registered.get(type_name)
        if not cls:
            self.fail(file, where, "unknown component %r" % type_name)
            return
        fields = {f[0]: f for f in self.schema.fields[cls]}
        for key, value in c.items():
            if key == "type":
                continue
            if key not in fields:
                self.fail(file, where, "unknown field %s of %s" % (key, type_name))
                continue
            name, use, owner, member = fields[key]
            if use == "State":
                self.fail(file, where, "%s.%s is runtime state" % (type_name, key))
                continue
            decl = self.schema.member_type(owner, member)
            if decl is None:
                self.fail(file, where, "cannot find the declaration of %s::%s" % (owner, member))
                continue
            self.check_value(file, root, value, self.schema.kind(decl), "%s.%s" % (where, key))
        if not override:
            for name, use, _, _ in self.schema.fields[cls]:
                if use == "Editor" and name not in c:
                    self.fail(file, where, "missing field %s of %s" % (name, type_name))

    def check_value(self, file, root, value, kind, where):
        k = kind[0]
        if k == "list":
            if not isinstance(value, list):
                self.fail(file, where, "expected a list")
                return
            for i, v in enumerate(value):
                self.check_value(file, root, v, kind[1], "%s[%d]" % (where, i))
        elif k == "bool":
            if not isinstance(value, bool):
                self.fail(file, where, "expected true or false")
        elif k == "int":
            if isinstance(value, bool) or not isinstance(value, int):
                self.fail(file, where, "expected a whole number")
        elif k == "number":
            if isinstance(value, bool) or not isinstance(value, (int, float)):
                self.fail(file, where, "expected a number")
        elif k == "text":
            if not isinstance(value, str):
                self.fail(file, where, "expected a text")
        elif k == "Vec3":
            if not (isinstance(value, list) and len(value) == 3 and all(is_num(v) for v in value)):
                self.fail(file, where, "expected [x, y, z]")
        elif k == "Color":
            if not (isinstance(value, list) and len(value) == 4 and all(is_num(v) for v in value)):
                self.fail(file, where, "expected [r, g, b, a]")
        elif k == "Prefab":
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
            elif not any(cls and self.schema.is_a(cls, kind[1]) for cls in self.classes_on(target)):
                self.fail(file, where, "the node %r has no %s" % (value, kind[1]))
        elif k == "MethodCall":
            if not isinstance(value, dict) or set(value) != {"target", "method"}:
                self.fail(file, where, "expected {target, method}")
                return
            comp_name, _, method = value["method"].partition(".")
            cls = self.schema.registered.get(comp_name)
            if not cls or method not in self.schema.methods.get(cls, ()):
                self.fail(file, where, "%s has no method %r" % (comp_name, method))
            target = self.find(root, value["target"])
            if target is None:
                self.fail(file, where, "no node at %r" % value["target"])
            elif comp_name not in [c["type"] for c in target.get("components", [])]:
                self.fail(file, where, "the node %r has no %s" % (value["target"], comp_name))
        else:
            self.fail(file, where, "a field of kind %s cannot be checked" % (kind,))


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
    if not Checker.find(truck, "Package"):
        fail("prefabs/truck", "no Package child")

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

    names = scene_buttons(scene, [])
    dupes = sorted({x for x in names if names.count(x) > 1})
    if dupes:
        fail("scenes/FactoryScene", "button names used twice: " + ", ".join(dupes))
    hud = Checker.find(scene, "HUD")

    # Screen-space buttons keep to the top and bottom strips while shown at start.
    def hud_buttons(n, path, active, out, every=False):
        here = active and n.get("active", True)
        b = component(n, "Button")
        if b and (here or every):
            out.append((path, b))
        for c in n.get("children", []):
            hud_buttons(c, path + "/" + c["name"], here, out, every)
        return out

    for path, b in hud_buttons(hud, "HUD", True, []):
        a = b.get("anchor", [0.5, 0.5, 0])
        rect = widget_rect((a[0] * SCREEN_W, a[1] * SCREEN_H), b)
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
                    fail(file, "the buy signs of %s and %s overlap" % (buy_rects[a][0], buy_rects[b][0]))
        for path, b in hud_buttons(hud, "HUD", True, [], every=True):
            a = b.get("anchor", [0.5, 0.5, 0])
            rect = widget_rect((a[0] * SCREEN_W, a[1] * SCREEN_H), b)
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


def run_checks(files, schema):
    checker = Checker(schema, files)
    for name in files:
        checker.check_file(name)
    errors = list(checker.errors)
    if not errors:
        check_rules(files, errors)
    return errors


def main(argv):
    check_only = "--check" in argv
    schema = Schema()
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
