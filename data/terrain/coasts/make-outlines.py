#!/usr/bin/env python3
"""Joins and simplifies the shoreline segments that GMT dumps for a region.

Run once, by hand, where GMT and its high-resolution shorelines are installed:

  gmt coast -R9.6/11.7/36.2/37.6 -Dh -W -M | make-outlines.py "Tunis" > tunis.txt
  gmt coast -R12.2/16.3/35.6/38.6 -Dh -W -M | make-outlines.py "Sicily" > sicily.txt

The build reads only the text written here and does not need GMT.
"""
import math
import sys

TOLERANCE_M = 60.0  # the grids sample every 256 m
METRES_PER_DEGREE = 111195.0


def read_segments(lines):
    segments, level, points = [], 1, None
    for line in lines:
        line = line.strip()
        if line.startswith(">"):
            if points:
                segments.append((level, points))
            level = int(line.rsplit(" ", 1)[1]) if "Level" in line else 1
            points = []
        elif line:
            lon, lat = (float(v) for v in line.split()[:2])
            points.append((lat, lon))
    if points:
        segments.append((level, points))
    return segments


def join(segments):
    """Chains segments of one level whose ends meet into longer lines."""
    lines = []
    for level in sorted({lv for lv, _ in segments}):
        open_lines = [list(p) for lv, p in segments if lv == level]
        joined = True
        while joined:
            joined = False
            for i, a in enumerate(open_lines):
                for j, b in enumerate(open_lines):
                    if i == j:
                        continue
                    if close(a[-1], b[0]):
                        a.extend(b[1:])
                    elif close(a[-1], b[-1]):
                        a.extend(reversed(b[:-1]))
                    else:
                        continue
                    del open_lines[j]
                    joined = True
                    break
                if joined:
                    break
        lines.extend((level, p) for p in open_lines)
    return lines


def close(p, q):
    return abs(p[0] - q[0]) < 1e-7 and abs(p[1] - q[1]) < 1e-7


def metres(p, origin):
    return ((p[1] - origin[1]) * METRES_PER_DEGREE * math.cos(math.radians(p[0])),
            (p[0] - origin[0]) * METRES_PER_DEGREE)


def simplify(points):
    """Douglas-Peucker in metres; a closed line keeps its two farthest points."""
    if len(points) < 3:
        return points
    origin = points[0]
    xy = [metres(p, origin) for p in points]
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    if close(points[0], points[-1]):
        far = max(range(len(xy)), key=lambda k: xy[k][0] ** 2 + xy[k][1] ** 2)
        keep[far] = True
        stack = [(0, far), (far, len(points) - 1)]
    else:
        stack = [(0, len(points) - 1)]
    while stack:
        first, last = stack.pop()
        (ax, ay), (bx, by) = xy[first], xy[last]
        length = math.hypot(bx - ax, by - ay)
        best, best_d = -1, TOLERANCE_M
        for k in range(first + 1, last):
            px, py = xy[k]
            if length > 0:
                d = abs((bx - ax) * (ay - py) - (ax - px) * (by - ay)) / length
            else:
                d = math.hypot(px - ax, py - ay)
            if d > best_d:
                best, best_d = k, d
        if best >= 0:
            keep[best] = True
            stack += [(first, best), (best, last)]
    return [p for p, k in zip(points, keep) if k]


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "the region"
    lines = join(read_segments(sys.stdin))
    print(f"# Shorelines of {name}: GSHHG 2.3.7, high resolution (the GMT Team, LGPL-3+),")
    print("# dumped by \"gmt coast -Dh -W -M\", joined and simplified to 60 m by make-outlines.py.")
    print("# \"shore\" lines are coasts (level 1), \"lake\" lines lake shores (level 2).")
    print("# Each point is a latitude and a longitude in degrees.")
    for level, points in lines:
        points = simplify(points)
        if len(points) < 2:
            continue
        kind = "shore" if level == 1 else "lake"
        print(f"{kind} {len(points)}")
        for lat, lon in points:
            print(f"{lat:.5f} {lon:.5f}")


main()
