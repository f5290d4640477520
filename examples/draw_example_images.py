#!/usr/bin/env python3
"""Draws the bundled example's pictures as 24-bit BMP files.

Run from this folder; the result is committed, so this is only needed to
change the pictures.
"""
import math
import struct

MAGENTA = (255, 0, 255)  # the layer images' transparent colour


def write_bmp(path, width, height, pixel):
    row_bytes = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def sky_and_hill(x, y):
    sun = (x - 120) ** 2 + (y - 35) ** 2 < 15 ** 2
    hill = y > 110 + 12 * math.sin(x / 20.0)
    house = 30 <= x < 70 and 95 <= y < 125
    roof = 25 <= x < 75 and 75 <= y < 95 and abs(x - 50) < (y - 75) * 1.25
    door = 44 <= x < 56 and 108 <= y < 125
    if door:
        return (110, 60, 30)
    if roof:
        return (170, 40, 40)
    if house:
        return (240, 225, 190)
    if hill:
        return mix((90, 170, 70), (40, 110, 40), (y - 100) / 60)
    if sun:
        return (255, 220, 80)
    return mix((120, 180, 250), (230, 240, 255), y / 110)


def night_sea(x, y):
    moon = (x - 40) ** 2 + (y - 40) ** 2 < 12 ** 2
    star = (x * 7 + y * 13) % 97 == 0 and y < 90
    if y > 100:
        wave = 0.5 + 0.5 * math.sin(x / 6.0 + y / 3.0)
        return mix((10, 30, 80), (40, 80, 140), wave * (y - 100) / 60)
    if moon:
        return (250, 250, 210)
    if star:
        return (255, 255, 255)
    return mix((5, 5, 30), (30, 30, 90), y / 100)


def title(x, y):
    frame = x < 6 or x >= 154 or y < 6 or y >= 154
    band = 60 <= y < 100
    if frame:
        return (120, 40, 90)
    if band:
        stripe = (x // 8 + y // 8) % 2
        return (250, 200, 220) if stripe else (240, 170, 200)
    return mix((255, 240, 245), (200, 160, 220), y / 160)


def girl(x, y):
    head = (x - 40) ** 2 + (y - 30) ** 2 < 18 ** 2
    hair = (x - 40) ** 2 + (y - 26) ** 2 < 21 ** 2 and y < 30
    body = 18 <= x < 62 and 48 <= y < 120 and abs(x - 40) < 10 + (y - 48) / 3
    if hair:
        return (60, 30, 20)
    if head:
        return (255, 220, 190)
    if body:
        return (60, 90, 200)
    return MAGENTA


def cat(x, y):
    body = ((x - 30) / 22.0) ** 2 + ((y - 40) / 14.0) ** 2 < 1
    head = (x - 50) ** 2 + (y - 22) ** 2 < 11 ** 2
    ear = 42 <= x < 58 and 8 <= y < 14 and (x % 10) < 4
    if body or head or ear:
        return (40, 40, 40)
    return MAGENTA


def icon(size):
    def pixel(x, y):
        cx, cy = (size[0] - 1) / 2, (size[1] - 1) / 2
        d = ((x - cx) / (size[0] / 2)) ** 2 + ((y - cy) / (size[1] / 2)) ** 2
        if d < 0.55:
            return (200, 40, 90)
        if d < 0.9:
            return (255, 190, 210)
        return (255, 255, 255)
    return pixel


write_bmp("story/title.bmp", 160, 160, title)
write_bmp("story/hill.bmp", 160, 160, sky_and_hill)
write_bmp("story/umi.bmp", 160, 160, night_sea)
write_bmp("story/girl.bmp", 80, 120, girl)
write_bmp("story/cat.bmp", 72, 56, cat)
write_bmp("story/icon.bmp", 32, 32, icon((32, 32)))
write_bmp("story/icon_small.bmp", 15, 9, icon((15, 9)))
