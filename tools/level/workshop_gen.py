#!/usr/bin/env python3
"""Writes assets/templates/*.json for the workshop level, checks the layout rules and draws a
top-down map (map.png, screen-up = +z as in the game).

The plan is written with the entrances on +z (hall 1 x -8..8, z -12..6; hall 2 x 8..26,
z -20..6; forecourt z 6..11) and then turned half a circle about the origin, so in the game:
hall 1 x -8..8, z -6..12, entrance in its south wall z = -6 at x = 4.5; hall 2 x -26..-8,
z -6..20, entrance at x = -14, doorway from hall 1 at x = -8, z = -4.1; forecourt z -11..-6.
The camera looks along +z; the player starts at the origin (the camera's follow offset is its
own world position)."""

import json
import math
import os
import struct
import sys
import zlib

OUT = sys.argv[1] if len(sys.argv) > 1 else "/work/main/assets/templates"

# ---------------------------------------------------------------------------------------------
# node model


def r(v, nd=3):
    v = round(float(v), nd)
    if v == 0:
        v = 0.0
    if v == int(v):
        return int(v)
    return v


def vec(*a):
    return [r(x) for x in a]


class Node:
    def __init__(self, name, pos=(0, 0, 0), yaw=0, scale=None, tag=None, active=None,
                 comps=None, children=None, template=None, euler=None):
        self.name = name
        self.pos = tuple(pos)
        self.yaw = yaw
        self.euler = euler
        self.scale = scale
        self.tag = tag
        self.active = active
        self.comps = comps or []
        self.children = children or []
        self.template = template
        self.parent = None

    def add(self, *nodes):
        for n in nodes:
            self.children.append(n)
        return self

    def to_json(self):
        d = {}
        if self.template:
            d["template"] = self.template
        d["name"] = self.name
        if self.tag:
            d["tag"] = self.tag
        if self.active is not None:
            d["active"] = self.active
        if any(abs(c) > 1e-9 for c in self.pos) or self.template:
            d["position"] = vec(*self.pos)
        if self.euler is not None:
            d["rotation"] = vec(*self.euler)
        elif abs(self.yaw) > 1e-9:
            d["rotation"] = vec(0, self.yaw, 0)
        if self.scale is not None:
            if isinstance(self.scale, (int, float)):
                d["scale"] = r(self.scale)
            else:
                d["scale"] = vec(*self.scale)
        if self.comps:
            d["components"] = self.comps
        if self.children:
            d["children"] = [c.to_json() for c in self.children]
        return d


def rot(yaw, x, z):
    """Rotates a floor-plane offset by a yaw in degrees (+90 turns +z into +x)."""
    a = math.radians(yaw)
    return (x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a))


def point(name, x, z, y=0, yaw=0):
    return Node(name, (x, y, z), yaw)


def world_to_local(station_pos, station_yaw, wx, wz, wy=0):
    lx, lz = rot(-station_yaw, wx - station_pos[0], wz - station_pos[2])
    return (lx, wy, lz)


# components


def visual(mesh, tint=None, shadow=None, scroll=None):
    f = {"mesh": mesh}
    if tint is not None:
        f["tint"] = vec(*tint)
    if shadow is not None:
        f["shadowRadius"] = r(shadow)
    if scroll is not None:
        f["scroll"] = r(scroll)
    return {"class": "Visual", "fields": f}


def solid(sx, sz, h=1.0, cx=0, cz=0, carve=True):
    f = {"center": vec(cx, h / 2, cz), "size": vec(sx, h, sz)}
    if not carve:
        f["navCarve"] = False
    return {"class": "BoxCollider", "fields": f}


def trigger(sx, sz, cx=0, cz=0):
    return {"class": "BoxCollider",
            "fields": {"center": vec(cx, 0.5, cz), "size": vec(sx, 1, sz), "isTrigger": True}}


def walkable(sx, sz):
    return {"class": "WalkableSurface", "fields": {"size": vec(sx, sz)}}


TAG = {
    "player": "Player", "place": "Place", "conveyor": "Conveyor", "table": "Table",
    "jewelry": "Jewelry", "cashbox": "Cashbox", "money": "Money", "pack": "Pack",
    "basket": "Basket", "unlock": "UnlockZone", "location": "LocationZone",
    "hire": "HireSpot", "upgrade": "UpgradeSpot",
}

UNLOCK_SIZE = 1.7
HIRE_SIZE = 1.3

# ---------------------------------------------------------------------------------------------
# stations (local frames: +z is the working side, where the player stands)


def unlock_zone(x, z):
    return Node("unlockZone", (x, 0, z), tag=TAG["unlock"],
                comps=[trigger(UNLOCK_SIZE, UNLOCK_SIZE)],
                children=[Node("zone", scale=(UNLOCK_SIZE, 1, UNLOCK_SIZE),
                               comps=[visual("UnlockZone")])])


def hire_spot(x, z):
    return Node("hireSpot", (x, 0, z), tag=TAG["hire"], comps=[trigger(HIRE_SIZE, HIRE_SIZE)],
                children=[Node("zone", scale=1.25, comps=[visual("HireSpot")])])


def post(kind, home_x, home_z, hire_x, hire_z, face_yaw=0, work=(0, 0)):
    """An assistant post; its first action point (where the worker stands) lies `work` from
    the post, and the hire spot is given in the station's frame."""
    return Node(kind, (home_x, 0, home_z), children=[
        Node("actionPoints", children=[point("0", work[0], work[1], yaw=face_yaw)]),
        hire_spot(hire_x - home_x, hire_z - home_z),
    ])


SOURCE_MESH = {"Stone": "SourceStone", "Gold": "SourceGold", "Silver": "SourceSilver",
               "Diamond": "SourceDiamond"}


def source(name, kind, x, z, yaw, extra=()):
    n = Node(name, (x, 0, z), yaw, tag=TAG["place"], comps=[trigger(1.8, 1.4, 0, 1.3)])
    n.add(Node("visualZone", comps=[visual(SOURCE_MESH[kind], shadow=0.8), solid(1.3, 1.1)]),
          point("spawnPoint", 0, 0, y=1.0),
          point("assistantPoint", 1.25, 1.1),
          point("lockPoint", 0, 0, y=0.6),
          point("triggerPoint", 0, 1.3),
          unlock_zone(0, 1.35))
    for e in extra:
        n.add(e)
    return n


def table(name, x, z, slots, yaw=0):
    """slots: raw kinds in recipe order. Conveyor on the local +x side (the sources' side once
    the plan is turned), its belt running towards the table; the finished pile and its pick-up
    volume on the -x side, towards the cash desk."""
    n = Node(name, (x, 0, z), yaw, tag=TAG["table"], comps=[trigger(2.0, 1.5, 0, 1.25)])
    n.add(Node("visualZone", comps=[visual("WorkTable", shadow=1.0), solid(1.7, 1.0)]))
    count = len(slots)
    places = Node("places")
    labels = Node("labels")
    for i, kind in enumerate(slots):
        sx = 0.62 - 0.36 * i  # the first slot next to the conveyor's exit
        places.add(Node(kind, children=[point("0", sx, -0.15, y=1.0), point("1", sx, 0.15, y=1.0)]))
        labels.add(point(kind, sx, 0.32, y=1.5))
    n.add(places, labels)
    # The conveyor turns so that its belt (+z of its own frame) runs towards the table (-x).
    cx, cyaw = 2.2, -90
    conv = Node("Conveyor", (cx, 0, 0), cyaw, tag=TAG["conveyor"],
                comps=[visual("Conveyor", shadow=0.9)])
    # drop volume in table frame: x 1.2..3.4, z 0.5..2.0
    dl = world_to_local((cx, 0, 0), cyaw, 2.3, 1.25)
    conv.comps.append(trigger(1.5, 2.2, dl[0], dl[2]))
    conv.add(Node("belt", comps=[visual("ConveyorBelt", scroll=0.5)]),
             Node("body", comps=[solid(1.1, 2.45, cx=0.06)]),
             Node("productionPoints", children=[point("0", 0, -0.6, y=0.77),
                                                point("1", 0, 0.0, y=0.77),
                                                point("2", 0, 0.6, y=0.77)]))
    cplaces = Node("places")
    for i, kind in enumerate(slots):
        ox = (i - (count - 1) / 2) * (0.36 if count == 2 else 0.26)
        cplaces.add(Node(kind, children=[point("0", ox, -0.95, y=0.77)]))
    conv.add(cplaces)
    n.add(conv)
    jl = Node("jewelryZone", (-1.8, 0, 1.1), tag=TAG["jewelry"], comps=[trigger(1.4, 1.8)])
    n.add(jl,
          point("triggerConveyorPoint", 2.3, 1.25),
          point("triggerJewelryPoint", -1.8, 1.1),
          point("productionPoint", 0, 1.15, y=1.2),
          point("jewelryPoint", -0.56, 0.0, y=1.0),
          point("assistantPoint", -1.6, -0.15),
          point("lockPoint", 0, 0, y=0.6),
          unlock_zone(0, 1.35),
          # The loader unloads in front of the conveyor, by the end where its queue waits:
          # behind the table it would have to squeeze past the assembler.
          post("Loader", 2.6, -1.2, 2.6, 3.0, work=(0.3, 2.45)),
          post("Assembler", 0, -1.2, -1.9, 3.0))
    return n


def cash_desk(name, x, z, spawn_world, yaw=0):
    """Customers on local +z, the cashier (player) on -z; the till is on the -x half, where
    the selling volume is, and the money columns stand on the +x end of the counter."""
    n = Node(name, (x, 0, z), yaw, tag=TAG["cashbox"], comps=[trigger(1.2, 1.5, -0.55, -1.25)])
    n.add(Node("visualZone", comps=[visual("CashDesk", shadow=1.0), solid(2.0, 0.9)]),
          Node("moneyZone", (0.75, 0, -1.25), tag=TAG["money"], comps=[trigger(1.2, 1.5)]),
          Node("moneyPoints", children=[point("0", 0.35, -0.15, y=1.0),
                                        point("1", 0.75, -0.15, y=1.0),
                                        point("2", 0.35, 0.15, y=1.0),
                                        point("3", 0.75, 0.15, y=1.0)]))
    sp = Node("spawnPoints")
    for i, (wx, wz) in enumerate(spawn_world):
        lx, _, lz = world_to_local((x, 0, z), yaw, wx, wz)
        sp.add(point(str(i), lx, lz, yaw=-yaw + 180))
    n.add(sp,
          # the queue stands on +z; its forward points back at the desk
          point("queuePoint", 0, 1.4, yaw=180),
          point("lockPoint", 0, 0, y=0.6),
          point("moneyPoint", 0.75, -1.2),
          point("triggerPoint", -0.55, -1.2),
          unlock_zone(0, -1.35),
          post("Seller", -1.9, -0.9, -1.9, -2.5))
    return n


def start_pack(x, z):
    n = Node("StartPack", (x, 0, z), tag=TAG["pack"], comps=[trigger(2.0, 2.0)])
    n.add(Node("model", comps=[visual("StartPack", shadow=0.8)]))
    mp = Node("moneyPoints")
    k = 0
    for zz in (-0.2, 0.2):
        for xx in (-0.42, -0.14, 0.14, 0.42):
            mp.add(point(str(k), xx, zz, y=0.16))
            k += 1
    n.add(mp)
    return n


def basket(x, z, yaw=0):
    """The node is where the player stands; the bin is behind it (+z)."""
    n = Node("Basket", (x, 0, z), yaw, tag=TAG["basket"], comps=[trigger(1.5, 1.5)])
    n.add(Node("bin", (0, 0, 1.0), comps=[visual("Basket", shadow=0.5), solid(0.8, 0.8, h=0.6)]),
          point("dropPoint", 0, 1.0, y=0.7))
    return n


def plant(name, x, z, yaw=0):
    return Node(name, (x, 0, z), yaw, comps=[visual("Plant", shadow=0.35), solid(0.6, 0.6)])


def shelf(name, x, z, yaw):
    return Node(name, (x, 0, z), yaw, comps=[visual("Shelf", shadow=0.7), solid(1.25, 0.45, h=2)])


# ---------------------------------------------------------------------------------------------
# halls


def wall_run(parent, prefix, x0, z0, x1, z1, low=False, max_len=4.5):
    """Straight wall from (x0,z0) to (x1,z1), split into segments of at most max_len."""
    length = math.hypot(x1 - x0, z1 - z0)
    if length < 1e-6:
        return
    n = max(1, math.ceil(length / max_len - 1e-6))
    seg = length / n
    yaw = 0 if abs(z1 - z0) < 1e-9 else 90
    for i in range(n):
        t = (i + 0.5) / n
        cx, cz = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
        sy = 0.4 if low else 1
        parent.add(Node("%s%d" % (prefix, i), (cx, 0, cz), yaw, scale=(seg, sy, 1),
                        comps=[visual("Wall"), solid(1, 0.3, h=3)]))


def curb_run(parent, prefix, x0, z0, x1, z1, max_len=6.0):
    length = math.hypot(x1 - x0, z1 - z0)
    n = max(1, math.ceil(length / max_len - 1e-6))
    seg = length / n
    yaw = 0 if abs(z1 - z0) < 1e-9 else 90
    for i in range(n):
        t = (i + 0.5) / n
        cx, cz = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
        parent.add(Node("%s%d" % (prefix, i), (cx, 0, cz), yaw, scale=(seg, 0.2, 1),
                        comps=[visual("Wall", tint=(0.85, 0.82, 0.78, 1)), solid(1, 0.3, h=3)]))


def checker(parent, x0, z0, x1, z1, size):
    """The base tile covers the whole floor; every other square gets the second shade."""
    nx = round((x1 - x0) / size)
    nz = round((z1 - z0) / size)
    sx, sz = (x1 - x0) / nx, (z1 - z0) / nz
    k = 0
    for iz in range(nz):
        for ix in range(nx):
            if (ix + iz) % 2 == 1:
                continue
            parent.add(Node("t%d" % k, (x0 + (ix + 0.5) * sx, 0.003, z0 + (iz + 0.5) * sz),
                            scale=(sx, 1, sz), comps=[visual("FloorTileAlt")]))
            k += 1


WALL_T = 0.3
DOOR = 2.4  # wall gap under an Entrance arch (its posts overlap the wall ends)

H1 = dict(x0=-8, x1=8, z0=-12, z1=6)
H2 = dict(x0=8, x1=26, z0=-20, z1=6)
FORE = dict(x0=-8, x1=26, z0=6, z1=11)
ENTRANCE1_X = -4.5
ENTRANCE2_X = 14.0
DOORWAY_Z = 4.1
PLAYER_START = (0, 0, 0)


def floor_node(name, h, square):
    cx, cz = (h["x0"] + h["x1"]) / 2, (h["z0"] + h["z1"]) / 2
    sx, sz = h["x1"] - h["x0"], h["z1"] - h["z0"]
    f = Node(name)
    f.add(Node("base", (cx, 0, cz), scale=(sx, 1, sz), comps=[visual("FloorTile")]))
    tiles = Node("checker")
    checker(tiles, h["x0"], h["z0"], h["x1"], h["z1"], square)
    f.add(tiles)
    f.add(Node("walkable", (cx, 0, cz), comps=[walkable(sx + 0.3, sz + 0.3)]))
    return f


def build_hall1():
    hall = Node("Hall1")
    hall.add(floor_node("floor", H1, 2.0))
    walls = Node("walls")
    x0, x1, z0, z1 = H1["x0"], H1["x1"], H1["z0"], H1["z1"]
    wall_run(walls, "north", x0, z0, x1, z0)
    wall_run(walls, "west", x0, z0, x0, z1)
    # east wall (shared with hall 2), gap for the doorway
    wall_run(walls, "eastA", x1, z0, x1, DOORWAY_Z - DOOR / 2)
    wall_run(walls, "eastB", x1, DOORWAY_Z + DOOR / 2, x1, z1)
    # south wall (camera side, kept low), gap for the entrance
    wall_run(walls, "southA", x0, z1, ENTRANCE1_X - DOOR / 2, z1, low=True)
    wall_run(walls, "southB", ENTRANCE1_X + DOOR / 2, z1, x1, z1, low=True)
    for i, (cx, cz) in enumerate([(x0, z0), (x1, z0), (x0, z1), (x1, z1)]):
        walls.add(Node("corner%d" % i, (cx, 0, cz), scale=(1, 0.4, 1) if cz == z1 else None,
                       comps=[visual("WallCorner")]))
    hall.add(walls)
    hall.add(Node("Entrance", (ENTRANCE1_X, 0, z1), comps=[visual("Entrance")]))
    hall.add(Node("Doorway", (x1, 0, DOORWAY_Z), -90, comps=[visual("Entrance")]))

    # forecourt outside both entrances, walkable, closed by a low curb
    fore = Node("forecourt")
    fcx, fcz = (FORE["x0"] + FORE["x1"]) / 2, (FORE["z0"] + FORE["z1"]) / 2
    fsx, fsz = FORE["x1"] - FORE["x0"], FORE["z1"] - FORE["z0"]
    fore.add(Node("paving", (fcx, 0, fcz), scale=(fsx, 1, fsz),
                  comps=[visual("FloorTile", tint=(0.80, 0.79, 0.76, 1))]))
    fore.add(Node("walkable", (fcx, 0, fcz), comps=[walkable(fsx + 0.3, fsz + 0.3)]))
    curb_run(fore, "curbSouth", FORE["x0"], FORE["z1"], FORE["x1"], FORE["z1"])
    curb_run(fore, "curbWest", FORE["x0"], FORE["z0"] + 0.15, FORE["x0"], FORE["z1"])
    curb_run(fore, "curbEast", FORE["x1"], FORE["z0"] + 0.15, FORE["x1"], FORE["z1"])
    for i, px in enumerate([-7.2, 1.5, 8.0, 19.5, 25.2]):
        fore.add(plant("plant%d" % i, px, 10.3))
    hall.add(fore)

    # stations
    spawn1 = [(-6.0, 9.0), (-4.5, 9.4), (-3.0, 9.0)]
    hall.add(cash_desk("CashDesk1", ENTRANCE1_X, -1.2, spawn1))
    hall.add(table("RingTable", -3.6, -9.5, ["Gold", "Stone"]))
    hall.add(table("EarringsTable", 3.8, -9.5, ["Silver", "Stone"]))
    stone = (7.3, 0, 0.5)
    up_world = (4.2, 0.9)
    ul = world_to_local(stone, -90, *up_world)
    upgrade = Node("UpgradeSpot", ul, 90, tag=TAG["upgrade"],
                   comps=[trigger(1.3, 1.3), visual("UpgradeSpot", shadow=0)])
    hall.add(source("StoneSource", "Stone", stone[0], stone[2], -90, extra=[upgrade]))
    hall.add(source("GoldSource", "Gold", 7.3, -2.1, -90))
    hall.add(source("SilverSource", "Silver", 7.3, -4.7, -90))
    hall.add(start_pack(1.8, 2.2))
    hall.add(basket(3.0, 4.4))
    decor = Node("decor")
    decor.add(shelf("shelf0", -7.55, -5.5, 90), shelf("shelf1", -7.55, -4.2, 90),
              plant("plant0", -7.3, 5.3), plant("plant1", 7.3, -11.3),
              plant("plant2", -7.3, -11.3), plant("plant3", 0.2, -11.4))
    hall.add(decor)
    return hall


def build_hall2():
    hall = Node("Hall2")
    x0, x1, z0, z1 = H2["x0"], H2["x1"], H2["z0"], H2["z1"]
    # the shell stands from the start so that nobody walks in from the forecourt
    walls = Node("walls")
    wall_run(walls, "north", x0, z0, x1, z0)
    wall_run(walls, "west", x0, z0, x0, H1["z0"])
    wall_run(walls, "east", x1, z0, x1, z1)
    wall_run(walls, "southA", x0, z1, ENTRANCE2_X - DOOR / 2, z1, low=True)
    wall_run(walls, "southB", ENTRANCE2_X + DOOR / 2, z1, x1, z1, low=True)
    for i, (cx, cz) in enumerate([(x0, z0), (x1, z0), (x1, z1)]):
        walls.add(Node("corner%d" % i, (cx, 0, cz), scale=(1, 0.4, 1) if cz == z1 else None,
                       comps=[visual("WallCorner")]))
    hall.add(walls)
    hall.add(Node("Entrance", (ENTRANCE2_X, 0, z1), comps=[visual("Entrance")]))

    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    close = Node("locationClose")
    close.add(Node("cover", (cx, 0, cz), scale=(x1 - x0 - 0.3, 3.2, z1 - z0 - 0.3),
                   comps=[visual("Hall2Cover")]))
    # Solid while closed but not carved: the walkable mesh already holds the hall for when
    # it opens.
    close.add(Node("doorBlock", (x0, 0, DOORWAY_Z), comps=[solid(0.6, DOOR + 0.2, h=3, carve=False)]))
    close.add(Node("entranceBlock", (ENTRANCE2_X, 0, z1),
                   comps=[solid(DOOR + 0.2, 0.6, h=3, carve=False)]))
    # The zone lies in hall 1 by the doorway; under the cover so that it goes with it.
    close.add(Node("zone", (6.4, 0, DOORWAY_Z), tag=TAG["location"], comps=[trigger(1.8, 1.8)],
                   children=[Node("marking", scale=(1.8, 1, 1.8), comps=[visual("UnlockZone")])]))
    hall.add(close)

    content = Node("locationOpen", active=False)
    content.add(floor_node("floor", H2, 2.6))
    spawn2 = [(12.5, 9.0), (14.0, 9.4), (15.5, 9.0)]
    content.add(cash_desk("CashDesk2", ENTRANCE2_X, -1.2, spawn2))
    content.add(source("DiamondSource", "Diamond", 25.3, 0.0, -90))
    content.add(source("StoneSource2", "Stone", 25.3, -2.6, -90))
    content.add(source("GoldSource2", "Gold", 25.3, -5.2, -90))
    content.add(source("SilverSource2", "Silver", 25.3, -7.8, -90))
    content.add(table("RingTable2", 11.6, -11.0, ["Gold", "Diamond"]))
    content.add(table("EarringsTable2", 18.6, -11.0, ["Silver", "Diamond"]))
    content.add(table("NecklaceTable", 11.6, -17.5, ["Silver", "Diamond"]))
    content.add(table("CrownTable", 18.6, -17.5, ["Gold", "Diamond", "Stone"]))
    decor = Node("decor")
    decor.add(plant("plant0", 8.7, 5.3), plant("plant1", 25.3, -19.3),
              plant("plant2", 25.3, -10.6), plant("plant3", 25.3, 5.3),
              shelf("shelf0", 8.45, -4.3, 90), shelf("shelf1", 8.45, -5.6, 90))
    content.add(decor)
    hall.add(content)
    return hall


WORLD_GROUPS = {"Hall1", "Hall2", "walls", "floor", "checker", "forecourt", "decor",
                "locationClose", "locationOpen"}


def half_turn(group):
    """The plan above is drawn with the entrances on +z; the game's camera looks along +z from
    behind the player (the joystick's up is +z), so the whole plan turns half a circle about
    the origin to put the entrances at the bottom of the screen. Station frames turn with it."""
    for child in group.children:
        if child.name in WORLD_GROUPS:
            half_turn(child)
            continue
        x, y, z = child.pos
        child.pos = (-x, y, -z)
        yaw = (child.yaw + 180) % 360
        child.yaw = yaw - 360 if yaw > 180 else yaw


def build_workshop():
    root = Node("Workshop")
    cam_pos = (PLAYER_START[0], 24, PLAYER_START[2] - 17)
    root.add(Node("MainCamera", cam_pos, euler=(55, 0, 0),
                  comps=[{"class": "Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.5,
                                                         "farClipPlane": 150, "isMain": True}}]))
    for hall in (build_hall1(), build_hall2()):
        hall.pos, hall.yaw = (0, 0, 0), 0
        half_turn(hall)
        root.add(hall)
    root.add(Node("Player", PLAYER_START, template="Player"))
    return root


# ---------------------------------------------------------------------------------------------
# characters and items


def character(name, look, tag=None, body=False, agent=None):
    comps = []
    if body:
        comps += [{"class": "Rigidbody", "fields": {"bodyType": 2}},
                  {"class": "SphereCollider", "fields": {"radius": 0.4}}]
    if agent:
        comps.append({"class": "NavAgent", "fields": agent})
    comps += [{"class": "CharacterVisual", "fields": {"look": look}},
              {"class": "Animator", "fields": {"parameters": [
                  {"name": "isRun", "kind": 1, "value": 0},
                  {"name": "isTakeRun", "kind": 1, "value": 0},
                  {"name": "isTake", "kind": 1, "value": 0},
                  {"name": "speed", "kind": 0, "value": 0}]}}]
    return Node(name, tag=tag, comps=comps, children=[
        point("anchorPoint", 0, 0, y=2.2),
        point("progressPoint", 0, 0, y=2.75),
        point("productionPoint", 0, 0, y=2.75),
        point("stackPoint", 0, 0.5, y=1.16),
    ])


STACK = {
    "Stone": 0.174, "Gold": 0.12, "Silver": 0.1456, "Diamond": 0.184, "Ring": 0.06,
    "RingJewelry": 0.2526, "EarringsJewelry": 0.0915, "EarringsBase": 0.046,
    "CrownJewelry": 0.229, "NecklaceJewelry": 0.0866, "CrownBase": 0.1592,
    "NecklaceBase": 0.0336, "Stone_2": 0.1198, "Diamond_2": 0.1612, "RingJewelry_2": 0.2748,
    "EarringsJewelry_2": 0.106, "Money": 0.079,
}


def item(kind):
    return Node(kind, comps=[visual(kind, shadow=0.16)],
                children=[Node("stackPoint", (0, STACK[kind], 0))])


# ---------------------------------------------------------------------------------------------
# output


def fmt(value, indent=0, prefix=0):
    """JSON with short values on one line and long ones broken up, two-space indent."""
    flat = json.dumps(value, separators=(", ", ": "))
    if indent + prefix + len(flat) <= 100 or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        inner = [pad + fmt(v, indent + 2) for v in value]
    else:
        inner = [pad + json.dumps(k) + ": " + fmt(v, indent + 2, len(json.dumps(k)) + 2)
                 for k, v in value.items()]
    open_, close = ("[", "]") if isinstance(value, list) else ("{", "}")
    return open_ + "\n" + ",\n".join(inner) + "\n" + " " * indent + close


def write(name, node):
    path = os.path.join(OUT, name + ".json")
    with open(path, "w") as f:
        f.write(fmt(node.to_json()) + "\n")


def count(node):
    return 1 + sum(count(c) for c in node.children)


# ---------------------------------------------------------------------------------------------
# checks and map (the test checks the same rules on the loaded scene)


class W:
    def __init__(self, node, parent=None):
        self.node = node
        self.parent = parent
        yaw = node.yaw if node.euler is None else node.euler[1]
        s = node.scale
        if s is None:
            s = (1, 1, 1)
        elif isinstance(s, (int, float)):
            s = (s, s, s)
        if parent is None:
            self.pos, self.yaw, self.scale = node.pos, yaw, s
            self.path = node.name
        else:
            ox, oz = rot(parent.yaw, node.pos[0] * parent.scale[0], node.pos[2] * parent.scale[2])
            self.pos = (parent.pos[0] + ox, parent.pos[1] + node.pos[1], parent.pos[2] + oz)
            self.yaw = parent.yaw + yaw
            self.scale = tuple(parent.scale[i] * s[i] for i in range(3))
            self.path = parent.path + "/" + node.name
        self.active = (node.active is not False) and (parent is None or parent.active)
        self.children = [W(c, self) for c in node.children]

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


def boxes(root):
    out = []
    for w in root.walk():
        for c in w.node.comps:
            if c["class"] != "BoxCollider":
                continue
            f = c["fields"]
            cen = f.get("center", [0, 0, 0])
            size = f.get("size", [1, 1, 1])
            ox, oz = rot(w.yaw, cen[0] * w.scale[0], cen[2] * w.scale[2])
            out.append(dict(cx=w.pos[0] + ox, cz=w.pos[2] + oz, hx=size[0] * abs(w.scale[0]) / 2,
                            hz=size[2] * abs(w.scale[2]) / 2, yaw=w.yaw, trigger=f.get("isTrigger", False),
                            carve=f.get("navCarve", True), tag=w.node.tag, w=w))
    return out


def box_local(b, x, z):
    return rot(-b["yaw"], x - b["cx"], z - b["cz"])


def inside(b, x, z, margin=0.0):
    lx, lz = box_local(b, x, z)
    return abs(lx) <= b["hx"] - margin and abs(lz) <= b["hz"] - margin


def distance(b, x, z):
    lx, lz = box_local(b, x, z)
    dx = max(abs(lx) - b["hx"], 0)
    dz = max(abs(lz) - b["hz"], 0)
    return math.hypot(dx, dz)


def check(root):
    w = W(root)
    nodes = {n.path: n for n in w.walk()}
    bx = boxes(w)
    solids = [b for b in bx if not b["trigger"] and "locationClose" not in b["w"].path]
    problems = []

    def find(path):
        for p, n in nodes.items():
            if p.endswith("/" + path) or p == path:
                return n
        problems.append("missing " + path)
        return None

    def sent(point_path, volume_path, tag):
        p = find(point_path)
        v = find(volume_path)
        if p is None or v is None:
            return
        vb = [b for b in bx if b["w"] is v and b["trigger"]]
        if not vb or v.node.tag != tag:
            problems.append("%s: no %s volume" % (volume_path, tag))
            return
        if not inside(vb[0], p.pos[0], p.pos[2], 0.2):
            problems.append("%s not inside %s" % (point_path, volume_path))
        clear(point_path, p)
        for b in bx:
            if b["trigger"] and b["tag"] == tag and b is not vb[0] and inside(b, p.pos[0], p.pos[2]):
                problems.append("%s also inside %s" % (point_path, b["w"].path))

    def clear(label, p):
        for b in solids:
            d = distance(b, p.pos[0], p.pos[2])
            if d < 0.5:
                problems.append("%s %.2f from solid %s" % (label, d, b["w"].path))

    return nodes, bx, solids, problems, sent, clear, find


def run_checks(root):
    nodes, bx, solids, problems, sent, clear, find = check(root)
    sources = ["StoneSource", "GoldSource", "SilverSource", "DiamondSource", "StoneSource2",
               "GoldSource2", "SilverSource2"]
    tables = ["RingTable", "EarringsTable", "RingTable2", "EarringsTable2", "NecklaceTable",
              "CrownTable"]
    desks = ["CashDesk1", "CashDesk2"]
    for s in sources:
        sent(s + "/triggerPoint", s, TAG["place"])
        sent(s + "/unlockZone", s + "/unlockZone", TAG["unlock"])
        clear(s + "/assistantPoint", find(s + "/assistantPoint"))
    for t in tables:
        sent(t + "/triggerConveyorPoint", t + "/Conveyor", TAG["conveyor"])
        sent(t + "/triggerJewelryPoint", t + "/jewelryZone", TAG["jewelry"])
        sent(t + "/productionPoint", t, TAG["table"])
        sent(t + "/unlockZone", t + "/unlockZone", TAG["unlock"])
        clear(t + "/assistantPoint", find(t + "/assistantPoint"))
        for kind in ("Loader", "Assembler"):
            sent(t + "/" + kind + "/hireSpot", t + "/" + kind + "/hireSpot", TAG["hire"])
            clear(t + "/" + kind + "/actionPoints/0", find(t + "/" + kind + "/actionPoints/0"))
    for d in desks:
        sent(d + "/triggerPoint", d, TAG["cashbox"])
        sent(d + "/moneyPoint", d + "/moneyZone", TAG["money"])
        sent(d + "/unlockZone", d + "/unlockZone", TAG["unlock"])
        sent(d + "/Seller/hireSpot", d + "/Seller/hireSpot", TAG["hire"])
        clear(d + "/Seller/actionPoints/0", find(d + "/Seller/actionPoints/0"))
        q = find(d + "/queuePoint")
        if q:
            fx, fz = rot(q.yaw, 0, 1)
            for k in range(5):
                x, z = q.pos[0] - fx * 1.5 * k, q.pos[2] - fz * 1.5 * k

                class P:
                    pos = (x, 0, z)
                clear("%s queue slot %d" % (d, k), P)
        for i in range(3):
            clear(d + "/spawnPoints/%d" % i, find(d + "/spawnPoints/%d" % i))
    sent("StoneSource/UpgradeSpot", "StoneSource/UpgradeSpot", TAG["upgrade"])
    sent("StartPack", "StartPack", TAG["pack"])
    sent("Basket", "Basket", TAG["basket"])
    sent("Hall2/locationClose/zone", "Hall2/locationClose/zone", TAG["location"])
    clear("Player", find("Player"))
    # every trigger of one tag apart from the others of that tag
    trig = [b for b in bx if b["trigger"]]
    for i, a in enumerate(trig):
        for b in trig[i + 1:]:
            if a["tag"] == b["tag"] and overlap(a, b):
                problems.append("overlap %s %s" % (a["w"].path, b["w"].path))
    for a in [b for b in trig if b["tag"] in (TAG["hire"], TAG["unlock"], TAG["upgrade"],
                                                 TAG["location"])]:
        for b in trig:
            if b["tag"] in (TAG["hire"], TAG["upgrade"], TAG["location"]) and a is not b and \
                    overlap(a, b):
                problems.append("spot overlap %s %s" % (a["w"].path, b["w"].path))
    return nodes, bx, problems


def corners(b):
    out = []
    for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        ox, oz = rot(b["yaw"], sx * b["hx"], sz * b["hz"])
        out.append((b["cx"] + ox, b["cz"] + oz))
    return out


def overlap(a, b):
    # axis-aligned after rotation by multiples of 90 degrees
    ax = [c[0] for c in corners(a)]
    az = [c[1] for c in corners(a)]
    bx_ = [c[0] for c in corners(b)]
    bz = [c[1] for c in corners(b)]
    return min(ax) < max(bx_) - 1e-6 and min(bx_) < max(ax) - 1e-6 and min(az) < max(bz) - 1e-6 \
        and min(bz) < max(az) - 1e-6


# map ---------------------------------------------------------------------------------------


def png(path, w, h, pix):
    raw = b"".join(b"\x00" + bytes(pix[y * w * 3:(y + 1) * w * 3]) for y in range(h))

    def chunk(t, d):
        c = struct.pack(">I", len(d)) + t + d
        return c + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def draw_map(root, path, ppm=24):
    wroot = W(root)
    bx = boxes(wroot)
    X0, X1, Z0, Z1 = -27.5, 9.5, -12, 21
    w, h = int((X1 - X0) * ppm), int((Z1 - Z0) * ppm)
    pix = bytearray([250, 250, 250] * (w * h))

    def put(x, z, col):
        px, py = int((x - X0) * ppm), int((Z1 - z) * ppm)
        if 0 <= px < w and 0 <= py < h:
            i = (py * w + px) * 3
            pix[i:i + 3] = bytes(col)

    # walkable
    for wn in wroot.walk():
        for c in wn.node.comps:
            if c["class"] == "WalkableSurface":
                sx, sz = c["fields"]["size"]
                for px in range(int((wn.pos[0] - sx / 2 - X0) * ppm), int((wn.pos[0] + sx / 2 - X0) * ppm)):
                    for py in range(int((Z1 - wn.pos[2] - sz / 2) * ppm), int((Z1 - wn.pos[2] + sz / 2) * ppm)):
                        if 0 <= px < w and 0 <= py < h:
                            i = (py * w + px) * 3
                            pix[i:i + 3] = bytes([225, 235, 225])
    colours = {TAG["place"]: (40, 120, 255), TAG["conveyor"]: (255, 140, 0), TAG["table"]: (0, 170, 0),
               TAG["jewelry"]: (200, 0, 200), TAG["cashbox"]: (0, 160, 160), TAG["money"]: (0, 110, 0),
               TAG["pack"]: (150, 110, 0), TAG["basket"]: (120, 60, 0), TAG["unlock"]: (255, 0, 0),
               TAG["location"]: (255, 0, 120), TAG["hire"]: (0, 0, 160), TAG["upgrade"]: (160, 0, 0)}
    for b in bx:
        if b["trigger"]:
            continue
        col = (90, 90, 90) if b["carve"] else (255, 180, 180)
        fill_box(b, col, put, ppm)
    for b in bx:
        if b["trigger"]:
            outline_box(b, colours.get(b["tag"], (0, 0, 0)), put, ppm)
    for wn in wroot.walk():
        if not wn.node.comps and not wn.node.children and wn.node.template is None:
            for dx in range(-2, 3):
                for dz in range(-2, 3):
                    put(wn.pos[0] + dx / ppm, wn.pos[2] + dz / ppm, (0, 0, 0))
        if wn.node.template == "Player":
            for dx in range(-6, 7):
                for dz in range(-6, 7):
                    put(wn.pos[0] + dx / ppm, wn.pos[2] + dz / ppm, (255, 0, 255))
    # grid every 2 m
    for gx in range(-26, 10, 2):
        for py in range(h):
            put(gx, Z0 + py / ppm, (200, 200, 255)) if pix[(py * w + int((gx - X0) * ppm)) * 3] > 240 else None
    png(path, w, h, pix)


def fill_box(b, col, put, ppm):
    steps_x = int(b["hx"] * 2 * ppm) + 1
    steps_z = int(b["hz"] * 2 * ppm) + 1
    for i in range(steps_x + 1):
        for j in range(steps_z + 1):
            lx = -b["hx"] + 2 * b["hx"] * i / steps_x
            lz = -b["hz"] + 2 * b["hz"] * j / steps_z
            ox, oz = rot(b["yaw"], lx, lz)
            put(b["cx"] + ox, b["cz"] + oz, col)


def outline_box(b, col, put, ppm):
    cs = corners(b)
    for k in range(4):
        (x0, z0), (x1, z1) = cs[k], cs[(k + 1) % 4]
        n = int(math.hypot(x1 - x0, z1 - z0) * ppm * 2) + 1
        for t in range(n + 1):
            put(x0 + (x1 - x0) * t / n, z0 + (z1 - z0) * t / n, col)


def main():
    workshop = build_workshop()
    nodes, bx, problems = run_checks(workshop)
    for p in problems:
        print("PROBLEM", p)
    print("workshop nodes:", count(workshop))
    os.makedirs(OUT, exist_ok=True)
    write("Workshop", workshop)
    write("Player", character("Player", 0, tag=TAG["player"], body=True))
    customer_agent = {"speed": 4, "acceleration": 12, "angularSpeed": 720, "stoppingDistance": 0.2,
                      "radius": 0.35, "obstacleAvoidanceType": 3}
    for i in (1, 2, 3):
        write("Customer%d" % i, character("Customer%d" % i, i, agent=customer_agent))
    write("Assistant", character("Assistant", 4, agent={
        "speed": 2, "acceleration": 10, "angularSpeed": 720, "stoppingDistance": 0.1,
        "radius": 0.35, "obstacleAvoidanceType": 3}))
    for kind in STACK:
        write(kind, item(kind))
    draw_map(workshop, os.path.join(os.path.dirname(os.path.abspath(__file__)), "map.png"))


if __name__ == "__main__":
    main()
