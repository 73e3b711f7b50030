#!/usr/bin/python3
"""Writes the SVG sources of the program's pictures into data/pictures/svg.

Every picture is composed from a small set of shapes drawn in one style: dark rounded outlines,
white or pale blue faces and a few accent colours, on a transparent ground. Button glyphs are
drawn on a 24-unit grid; the renderer (tools/pictures/render.cpp) scales them to the sizes the
manifest data/pictures/pictures.txt gives and adds the button faces of each state.

Run it after changing a glyph:  /usr/bin/python3 tools/pictures/glyphs.py data/pictures/svg
"""
import math
import os
import sys

INK = '#2f3b4c'
PAPER = '#ffffff'
PALE = '#d7e6fa'
BLUE = '#3d7fd6'
ORANGE = '#ef9a2f'
GREEN = '#4b9c59'
RED = '#d64541'
YELLOW = '#f5cf4f'
GREY = '#8c98a8'
WOOD = '#c99a62'

GLYPHS = {}


def glyph(name, w=24, h=24):
    def register(fn):
        GLYPHS[name] = (fn, w, h)
        return fn
    return register


def svg(body, w, h):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')


def style(fill=None, stroke=INK, width=1.5, dash=None, extra=''):
    s = f'fill="{fill or "none"}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'
    if dash:
        s += f' stroke-dasharray="{dash}"'
    return s + extra


def rect(x, y, w, h, r=0, **k):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" {style(**k)}/>\n'


def circle(cx, cy, r, **k):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {style(**k)}/>\n'


def path(d, **k):
    return f'<path d="{d}" {style(**k)}/>\n'


def line(x1, y1, x2, y2, **k):
    return path(f'M{x1} {y1}L{x2} {y2}', **k)


def poly(points, closed=True, **k):
    d = 'M' + 'L'.join(f'{x:g} {y:g}' for x, y in points) + ('Z' if closed else '')
    return path(d, **k)


def text(x, y, s, size, fill=INK, weight='bold', anchor='middle'):
    return (f'<text x="{x}" y="{y}" font-family="IPAGothic, IPAPGothic, Noto Sans CJK JP, sans-serif" '
            f'font-size="{size}" font-weight="{weight}" fill="{fill}" text-anchor="{anchor}">{s}</text>\n')


def group(body, tx=0, ty=0, scale=1.0, rotate=0, cx=12, cy=12, flip=''):
    t = f'translate({tx} {ty}) scale({scale})'
    if rotate:
        t += f' rotate({rotate} {cx} {cy})'
    if flip == 'h':
        t += ' matrix(-1 0 0 1 24 0)'
    elif flip == 'v':
        t += ' matrix(1 0 0 -1 0 24)'
    return f'<g transform="{t}">\n{body}</g>\n'


def arrow_head(x, y, angle, size=3.5, fill=INK):
    """A filled triangle whose tip is at (x, y), pointing along `angle` degrees."""
    a = math.radians(angle)
    bx, by = x - size * math.cos(a), y - size * math.sin(a)
    px, py = -math.sin(a) * size * 0.7, math.cos(a) * size * 0.7
    return poly([(x, y), (bx + px, by + py), (bx - px, by - py)], fill=fill, stroke=fill, width=1)


def arrow(x1, y1, x2, y2, color=INK, width=1.8, head=3.5):
    angle = math.degrees(math.atan2(y2 - y1, x2 - x1))
    a = math.radians(angle)
    sx, sy = x2 - head * 0.6 * math.cos(a), y2 - head * 0.6 * math.sin(a)
    return line(x1, y1, sx, sy, stroke=color, width=width) + arrow_head(x2, y2, angle, head, color)


def arc_arrow(cx, cy, r, start, end, color=BLUE, width=2, head=4):
    """An arc from `start` to `end` degrees (clockwise on screen when end > start), head at the end."""
    s, e = math.radians(start), math.radians(end)
    x1, y1 = cx + r * math.cos(s), cy + r * math.sin(s)
    x2, y2 = cx + r * math.cos(e), cy + r * math.sin(e)
    large = 1 if abs(end - start) > 180 else 0
    sweep = 1 if end > start else 0
    tangent = math.degrees(e) + (90 if sweep else -90)
    body = path(f'M{x1:.2f} {y1:.2f}A{r} {r} 0 {large} {sweep} {x2:.2f} {y2:.2f}', stroke=color, width=width)
    return body + arrow_head(x2 + math.cos(math.radians(tangent)) * head * 0.5,
                             y2 + math.sin(math.radians(tangent)) * head * 0.5, tangent, head, color)


# ---- shared shapes ---------------------------------------------------------------------------

def page(x=5, y=2.5, w=13, h=18, fill=PAPER):
    f = 4
    return (poly([(x, y), (x + w - f, y), (x + w, y + f), (x + w, y + h), (x, y + h)], fill=fill) +
            poly([(x + w - f, y), (x + w - f, y + f), (x + w, y + f)], closed=False, width=1.2))


def lines_on(x, y, w, n, gap=3, color=GREY):
    return ''.join(line(x, y + i * gap, x + w, y + i * gap, stroke=color, width=1.2) for i in range(n))


def magnifier(cx=10, cy=10, r=6, sign=None, lens=PALE):
    body = line(cx + r * 0.72, cy + r * 0.72, cx + r * 0.72 + 6, cy + r * 0.72 + 6, width=3.2)
    body += circle(cx, cy, r, fill=lens, width=1.8)
    if sign:
        body += line(cx - 3, cy, cx + 3, cy, stroke=BLUE, width=2)
        if sign == '+':
            body += line(cx, cy - 3, cx, cy + 3, stroke=BLUE, width=2)
    return body


def cube(x=6, y=6, s=10, d=4, front=PALE, top=PAPER, side='#b7cdea', stroke=INK):
    return (poly([(x, y + d), (x + s, y + d), (x + s, y + d + s), (x, y + d + s)], fill=front, stroke=stroke) +
            poly([(x, y + d), (x + d, y), (x + s + d, y), (x + s, y + d)], fill=top, stroke=stroke) +
            poly([(x + s, y + d), (x + s + d, y), (x + s + d, y + s), (x + s, y + d + s)], fill=side, stroke=stroke))


def eye(cx=12, cy=12, w=9, h=5, pupil=BLUE):
    return (path(f'M{cx - w} {cy}Q{cx} {cy - 2 * h} {cx + w} {cy}Q{cx} {cy + 2 * h} {cx - w} {cy}Z', fill=PAPER) +
            circle(cx, cy, h * 0.62, fill=pupil, width=1.2) + circle(cx, cy, h * 0.22, fill=INK, stroke=None))


def camera(x=3, y=8, fill=PALE):
    return (rect(x, y, 13, 10, 2, fill=fill) + poly([(x + 13, y + 3), (x + 18, y), (x + 18, y + 10), (x + 13, y + 7)],
                                                      fill=fill) + circle(x + 6.5, y + 5, 2.5, fill=PAPER, width=1.2))


def desk(x, y, w=10, h=6):
    return rect(x, y, w, h, 0.8, fill=WOOD)


def chair(cx, cy, r=2.6):
    return circle(cx, cy, r, fill=PAPER, width=1.3) + line(cx - r, cy + r + 1, cx + r, cy + r + 1, width=1.3)


def footprint(x, y, angle=0, fill=INK):
    return group(path(f'M{x} {y}c1.6 0 2.2 1.6 2 3.4c-.2 1.8-1 2.6-2 2.6s-1.8-.8-2-2.6C{x - 2.2} {y + 1.6} {x - 1.6} {y} {x} {y}Z',
                      fill=fill, stroke=None) + circle(x, y + 7.4, 1.1, fill=fill, stroke=None),
                 rotate=angle, cx=x, cy=y + 3)


def letter_a(x=12, y=18, size=16, fill=INK):
    return text(x, y, 'A', size, fill)


def badge_plus(cx=18, cy=18, color=GREEN):
    return circle(cx, cy, 4.6, fill=color, stroke=PAPER, width=1) + \
        line(cx - 2.4, cy, cx + 2.4, cy, stroke=PAPER, width=1.6) + line(cx, cy - 2.4, cx, cy + 2.4, stroke=PAPER, width=1.6)


def badge_cross(cx=18, cy=18, color=RED):
    return circle(cx, cy, 4.6, fill=color, stroke=PAPER, width=1) + \
        line(cx - 2, cy - 2, cx + 2, cy + 2, stroke=PAPER, width=1.6) + line(cx - 2, cy + 2, cx + 2, cy - 2, stroke=PAPER, width=1.6)


# ---- file, clipboard and history -------------------------------------------------------------

@glyph('new')
def _new():
    return page() + badge_plus(17, 17, ORANGE)


@glyph('open')
def _open():
    return (path('M2.5 6.5h6l2 2h9v10.5h-17Z', fill=YELLOW) +
            path('M2.5 19l3.5-8h16l-3.5 8Z', fill='#fbe39a') + arrow(15, 9, 19, 4, BLUE, 1.6, 3))


@glyph('save')
def _save():
    return (path('M3.5 3.5h14l3 3v14h-17Z', fill=BLUE) + rect(7, 3.5, 9, 6, 0.5, fill=PAPER, width=1.2) +
            rect(13, 4.8, 2, 3.4, 0, fill=INK, stroke=None) + rect(6.5, 13, 11, 7.5, 0.5, fill=PAPER, width=1.2) +
            lines_on(8.5, 15.5, 7, 2, 2.5))


def printer(paper_lines=True):
    body = rect(6.5, 3, 11, 7, 0, fill=PAPER) + rect(2.5, 9, 19, 8.5, 2, fill=PALE) + \
        rect(6.5, 14, 11, 7, 0, fill=PAPER) + circle(18.5, 11.8, 0.9, fill=GREEN, stroke=None)
    return body + (lines_on(8.5, 16.8, 7, 2, 2.2) if paper_lines else '')


@glyph('print')
def _print():
    return printer()


@glyph('print_preview')
def _print_preview():
    return page(3, 2.5, 13, 18) + lines_on(5, 9, 7, 3) + group(magnifier(9, 9, 4.2), 7, 6, 0.85)


@glyph('msx')
def _msx():
    # a presentation board on its easel
    return (line(7, 16, 4.5, 22, width=1.6) + line(17, 16, 19.5, 22, width=1.6) + line(12, 16, 12, 21, width=1.6) +
            rect(2.5, 3, 19, 13, 1, fill=PAPER) + rect(4.5, 5, 6, 5, 0, fill=ORANGE, stroke=None) +
            rect(11.5, 5, 8, 2, 0, fill=BLUE, stroke=None) + lines_on(11.5, 9.5, 8, 2, 2.5) +
            rect(4.5, 11.5, 6, 2.5, 0, fill=GREEN, stroke=None))


@glyph('cut')
def _cut():
    return (line(8, 3, 15.5, 14, width=1.8) + line(16, 3, 8.5, 14, width=1.8) +
            circle(7, 17.5, 3.3, fill=PALE, stroke=RED, width=1.8) + circle(17, 17.5, 3.3, fill=PALE, stroke=RED, width=1.8))


@glyph('copy')
def _copy():
    return page(3, 2.5, 11, 14) + lines_on(5, 8.5, 5.5, 2) + page(10, 7.5, 11, 14, PALE) + lines_on(12, 13.5, 5.5, 2, 3, BLUE)


@glyph('paste')
def _paste():
    return (rect(3, 4, 14, 17, 1.5, fill=WOOD) + rect(7, 2.5, 6, 3.5, 1, fill=GREY) +
            page(10, 9, 11, 13, PAPER) + lines_on(12, 15, 5.5, 2, 3, BLUE))


@glyph('undo')
def _undo():
    return (path('M7 9.5h8a5 5 0 0 1 0 10h-6', stroke=BLUE, width=2.4) +
            poly([(2.5, 9.5), (8, 4.5), (8, 14.5)], fill=BLUE, stroke=BLUE, width=1))


@glyph('redo')
def _redo():
    return group(_undo(), flip='h')


# ---- views and zoom --------------------------------------------------------------------------

def corner_arrows(inset=2.5, color=BLUE):
    a = inset
    return (arrow(9, 9, a, a, color, 1.6, 3.2) + arrow(15, 9, 24 - a, a, color, 1.6, 3.2) +
            arrow(9, 15, a, 24 - a, color, 1.6, 3.2) + arrow(15, 15, 24 - a, 24 - a, color, 1.6, 3.2))


@glyph('whole')
def _whole():
    return rect(7.5, 7.5, 9, 9, 1, fill=PALE) + corner_arrows()


@glyph('expand')
def _expand():
    return rect(2.5, 2.5, 12, 10, 0, stroke=BLUE, width=1.4, dash='2 1.5') + magnifier(11, 10.5, 5, '+')


@glyph('zoomup')
def _zoomup():
    return magnifier(10, 10, 7, '+')


@glyph('zoomdown')
def _zoomdown():
    return magnifier(10, 10, 7, '-')


@glyph('view_dir')
def _view_dir():
    # from this point look at that point
    return (circle(4.5, 18.5, 2.5, fill=ORANGE) + path('M6.5 16.5L14 9', stroke=INK, width=1.4, dash='2 1.6') +
            arrow(12, 11, 18.5, 4.5, BLUE, 1.8, 4) + circle(19, 4.5, 1.3, fill=RED, stroke=None))


@glyph('view_around')
def _view_around():
    return eye(12, 12, 6.5, 3.6) + arc_arrow(12, 12, 9.5, 200, 340, BLUE, 1.8, 3.5)


@glyph('viewframe')
def _viewframe():
    return rect(2.5, 3.5, 19, 17, 1.5, fill=PAPER) + rect(2.5, 3.5, 19, 3.5, 1.5, fill=BLUE) + cube(7, 9, 7, 3)


# ---- display checks --------------------------------------------------------------------------

@glyph('grid_sw')
def _grid_sw():
    body = rect(3, 3, 18, 18, 1, fill=PAPER)
    for v in (7.5, 12, 16.5):
        body += line(v, 3.5, v, 20.5, stroke=BLUE, width=1) + line(3.5, v, 20.5, v, stroke=BLUE, width=1)
    return body


@glyph('show_string')
def _show_string():
    return rect(2.5, 4, 19, 16, 1, fill=PAPER) + text(12, 17, '字', 12) + line(5, 19, 19, 19, stroke=BLUE, width=1.2)


@glyph('show_move')
def _show_move():
    # a chair with the arc its seat sweeps
    return (path('M4 19A11 11 0 0 1 15 8', stroke=ORANGE, width=1.6, dash='2.2 1.6') + desk(13, 3, 9, 5) +
            chair(8.5, 15.5, 3.2))


@glyph('show_work')
def _show_work():
    return rect(2.5, 9.5, 19, 11, 0.5, fill='#fde8c8', stroke=ORANGE, width=1.3, dash='2 1.5') + desk(5, 3.5, 14, 6) + \
        chair(12, 15.5, 2.6)


@glyph('show_walk')
def _show_walk():
    return (path('M3 20C8 20 7 12 12 12S16 4 21 4', stroke=GREEN, width=1.6, dash='2.2 1.8') +
            footprint(6, 12, -20) + footprint(15, 12.5, 20))


@glyph('walk_show')
def _walk_show():
    return path('M3 20C8 20 7 12 12 12S16 5 19 5', stroke=GREEN, width=1.8, dash='2.4 1.8') + \
        arrow(17, 6, 21, 3.5, GREEN, 1.8, 4) + circle(3.5, 20, 1.8, fill=ORANGE)


@glyph('partsreal')
def _partsreal():
    return desk(3, 3, 12, 8) + rect(9, 11, 12.5, 10, 2, fill=PAPER, stroke=BLUE, width=1.4) + text(15.2, 19, '12', 8, BLUE)


# ---- edit tool bar ---------------------------------------------------------------------------

@glyph('select')
def _select():
    return poly([(6, 3), (6, 19), (9.8, 15.5), (12.5, 21), (15, 19.8), (12.3, 14.4), (17.5, 14)], fill=PAPER, width=1.5)


@glyph('line')
def _line():
    return line(4, 19, 20, 5, stroke=BLUE, width=1.8, dash='3 2') + \
        rect(2, 17, 4, 4, 0, fill=PAPER, width=1.2) + rect(18, 3, 4, 4, 0, fill=PAPER, width=1.2)


def regular(cx, cy, r, n, start=-90):
    return [(cx + r * math.cos(math.radians(start + i * 360 / n)), cy + r * math.sin(math.radians(start + i * 360 / n)))
            for i in range(n)]


@glyph('polygon')
def _polygon():
    pts = regular(12, 12.5, 9, 5)
    return poly(pts, fill=PALE) + ''.join(rect(x - 1.6, y - 1.6, 3.2, 3.2, 0, fill=PAPER, width=1) for x, y in pts)


@glyph('circle')
def _circle():
    return circle(12, 12, 8.5, fill=PALE) + circle(12, 12, 1.2, fill=INK, stroke=None) + \
        line(12, 12, 20.5, 12, stroke=BLUE, width=1.2, dash='1.8 1.4')


@glyph('string')
def _string():
    return letter_a(10, 18, 17) + line(19, 4, 19, 20, stroke=BLUE, width=1.6) + \
        line(17, 4, 21, 4, stroke=BLUE, width=1.4) + line(17, 20, 21, 20, stroke=BLUE, width=1.4)


@glyph('dimhorz')
def _dimhorz():
    return (line(3, 8, 3, 20, width=1.2) + line(21, 8, 21, 20, width=1.2) + arrow(12, 14, 3.5, 14, BLUE, 1.4, 3.2) +
            arrow(12, 14, 20.5, 14, BLUE, 1.4, 3.2) + text(12, 10, '100', 7, INK, 'normal'))


@glyph('leader')
def _leader():
    return rect(11, 3, 11, 7, 1, fill=PAPER) + lines_on(13, 5.5, 7, 2, 2.2) + \
        line(11, 10, 6, 15, stroke=BLUE, width=1.4) + arrow(6, 15, 3, 20, BLUE, 1.4, 3.6)


def quick_copy(direction):
    # the original square, its copy beside it and the arrow from one to the other
    src = {'left': (13, 7), 'right': (3, 7), 'up': (7, 13), 'down': (7, 3)}[direction]
    dst = {'left': (3, 7), 'right': (13, 7), 'up': (7, 3), 'down': (7, 13)}[direction]
    body = rect(src[0], src[1], 8, 8, 1, fill=PALE) + rect(dst[0], dst[1], 8, 8, 1, fill=PAPER, stroke=BLUE, dash='2 1.4')
    sx, sy = src[0] + 4, src[1] + 4
    dx, dy = dst[0] + 4, dst[1] + 4
    return body + arrow(sx + (dx - sx) * 0.35, sy + (dy - sy) * 0.35, sx + (dx - sx) * 0.8, sy + (dy - sy) * 0.8,
                        ORANGE, 1.8, 3.6)


for _d in ('left', 'right', 'up', 'down'):
    glyph(f'copy_{_d}')(lambda d=_d: quick_copy(d))


@glyph('rotate_l')
def _rotate_l():
    return rect(8, 8, 8, 8, 1, fill=PALE) + arc_arrow(12, 12, 8, 20, -200, BLUE, 1.8, 3.8)


@glyph('rotate_r')
def _rotate_r():
    return group(_rotate_l(), flip='h')


def mirror(axis):
    body = line(12, 2, 12, 22, stroke=BLUE, width=1.2, dash='2 1.5')
    body += poly([(10, 5), (10, 19), (3, 19)], fill=PALE) + poly([(14, 5), (14, 19), (21, 19)], fill=PAPER, dash='2 1.4')
    return body if axis == 'h' else group(body, rotate=90)


@glyph('reverse_horz')
def _reverse_horz():
    return mirror('h')


@glyph('reverse_vert')
def _reverse_vert():
    return mirror('v')


@glyph('arrange')
def _arrange():
    return (line(4, 2.5, 4, 21.5, stroke=BLUE, width=1.6) + rect(5, 4, 12, 4.5, 0.8, fill=PALE) +
            rect(5, 10, 16, 4.5, 0.8, fill=PAPER) + rect(5, 16, 8, 4.5, 0.8, fill=PALE))


@glyph('arrange_pulldown', 10, 24)
def _arrange_pulldown():
    return poly([(2, 10.5), (8, 10.5), (5, 14)], fill=INK, stroke=INK, width=1)


@glyph('distance')
def _distance():
    body = group(rect(1.5, 8, 21, 8, 1, fill=YELLOW) +
                 ''.join(line(4 + 2.5 * i, 8, 4 + 2.5 * i, 11 if i % 2 else 12.5, width=1) for i in range(7)),
                 rotate=-30)
    return body


@glyph('continue')
def _continue():
    return (arc_arrow(12, 12, 8, -60, 230, GREEN, 2, 4) + path('M9 15l6-6l1.6 1.6l-6 6l-2.2 .6Z', fill=ORANGE, width=1.1))


@glyph('walk_regist')
def _walk_regist():
    return footprint(6, 4, -15) + footprint(12, 9, 15) + badge_plus(17.5, 17.5)


@glyph('contents_search')
def _contents_search():
    return rect(2.5, 9, 14, 11, 1, fill=WOOD) + line(2.5, 13, 16.5, 13, width=1.2) + magnifier(14, 8, 4.5)


@glyph('contents_search_clear')
def _contents_search_clear():
    return (line(6, 3, 6, 21, width=1.8) + poly([(6, 3.5), (16, 6.5), (6, 10)], fill=RED, stroke=INK, width=1.2) +
            badge_cross(17, 17, GREY))


# ---- tool bar parts --------------------------------------------------------------------------

@glyph('dropdown_button', 16, 20)
def _dropdown_button():
    return poly([(4.5, 8.5), (11.5, 8.5), (8, 12.5)], fill=INK, stroke=INK, width=1)


@glyph('separator', 2, 24)
def _separator():
    return line(0.5, 3, 0.5, 21, stroke='#a9b4c2', width=1) + line(1.5, 3, 1.5, 21, stroke=PAPER, width=1)


@glyph('bar_background', 8, 28)
def _bar_background():
    return line(0, 0.5, 8, 0.5, stroke=PAPER, width=1) + line(0, 27.5, 8, 27.5, stroke='#b9c3d0', width=1)


@glyph('tab_background', 8, 42)
def _tab_background():
    return rect(0, 0, 8, 42, 0, fill='#dfe6ef', stroke=None) + line(0, 41.5, 8, 41.5, stroke='#b9c3d0', width=1)


@glyph('slider_track', 120, 8)
def _slider_track():
    return rect(1, 2, 118, 4, 2, fill=PAPER, stroke=GREY, width=1)


# ---- 16-pixel buttons of the table window's and the alignment tool bars ----------------------

def small_table(x=1.5, y=2.5, w=11, h=11):
    body = rect(x, y, w, h, 0.5, fill=PAPER, width=1)
    body += rect(x, y, w, 3, 0.5, fill=BLUE, width=1)
    for i in (1, 2):
        body += line(x, y + 3 + i * (h - 3) / 3, x + w, y + 3 + i * (h - 3) / 3, stroke=GREY, width=0.8)
    return body + line(x + w / 2, y + 3, x + w / 2, y + h, stroke=GREY, width=0.8)


def small_arrow(direction, bar=False):
    """An arrow over rows (up, down) or columns (left, right); `bar` adds the end it goes to."""
    body = {'up': arrow(8, 14, 8, 3, BLUE, 2, 5), 'down': arrow(8, 2, 8, 13, BLUE, 2, 5),
            'left': arrow(14, 8, 3, 8, GREEN, 2, 5), 'right': arrow(2, 8, 13, 8, GREEN, 2, 5)}[direction]
    if bar:
        body += {'up': line(3, 1.5, 13, 1.5, width=1.6), 'down': line(3, 14.5, 13, 14.5, width=1.6)}.get(direction, '')
    return body


def aligned(mark, boxes):
    """Two boxes against a red line: `mark` is the line (x1, y1, x2, y2), `boxes` (x, y, w, h) each."""
    return line(*mark, stroke=RED, width=1.4) + ''.join(
        rect(x, y, w, h, 0.5, fill=PALE if i == 0 else PAPER, width=1) for i, (x, y, w, h) in enumerate(boxes))


def spread(vertical):
    boxes = ''.join(rect(4, 1.5 + 5 * i, 8, 3, 0.5, fill=PALE, width=1) if vertical else
                    rect(1.5 + 5 * i, 4, 3, 8, 0.5, fill=PALE, width=1) for i in range(3))
    return boxes + (line(14.5, 1, 14.5, 15, stroke=RED, width=1.2) if vertical else line(1, 14.5, 15, 14.5, stroke=RED, width=1.2))


SMALL = {
    'table_csv': lambda: small_table() + rect(9, 9, 6.5, 6.5, 0.5, fill=BLUE, width=0.8) +
    rect(10.5, 9.2, 3.5, 2.4, 0, fill=PAPER, stroke=None),
    'table_copy': lambda: small_table(1.5, 1.5, 9, 9) + rect(6.5, 6.5, 8.5, 8.5, 0.5, fill=PALE, width=1),
    'row_up': lambda: small_arrow('up'), 'row_down': lambda: small_arrow('down'),
    'row_top': lambda: small_arrow('up', True), 'row_bottom': lambda: small_arrow('down', True),
    'column_left': lambda: small_arrow('left'), 'column_right': lambda: small_arrow('right'),
    'align_left': lambda: aligned((2, 1.5, 2, 14.5), [(3, 3, 8, 4), (3, 9, 11, 4)]),
    'align_hcentre': lambda: aligned((8, 1.5, 8, 14.5), [(4, 3, 8, 4), (2.5, 9, 11, 4)]),
    'align_right': lambda: aligned((14, 1.5, 14, 14.5), [(5, 3, 8, 4), (2, 9, 11, 4)]),
    'align_top': lambda: aligned((1.5, 2, 14.5, 2), [(3, 3, 4, 8), (9, 3, 4, 11)]),
    'align_vcentre': lambda: aligned((1.5, 8, 14.5, 8), [(3, 4, 4, 8), (9, 2.5, 4, 11)]),
    'align_bottom': lambda: aligned((1.5, 14, 14.5, 14), [(3, 5, 4, 8), (9, 2, 4, 11)]),
    'distribute_h': lambda: spread(False), 'distribute_v': lambda: spread(True),
    'diamond': lambda: poly([(8, 1.5), (14.5, 7.5), (8, 13.5), (1.5, 7.5)], fill=BLUE, width=1),
}
for _name, _body in SMALL.items():
    glyph(_name, 16, 16)(_body)


# ---- 3D window -------------------------------------------------------------------------------

@glyph('3dtool_saveas')
def _3d_saveas():
    return _save() + group(cube(0, 0, 7, 3), 13, 12, 1.0)


@glyph('3dtool_horz')
def _3d_horz():
    return (poly([(2, 15), (8, 9), (22, 9), (16, 15)], fill=PALE) + arrow(12, 12, 4, 12, BLUE, 1.6, 3.4) +
            arrow(12, 12, 20, 12, BLUE, 1.6, 3.4) + arrow(12, 12, 14, 20, BLUE, 1.6, 3.4) + arrow(12, 12, 10, 4, BLUE, 1.6, 3.4))


@glyph('3dtool_vert')
def _3d_vert():
    return poly([(2, 20), (7, 16), (22, 16), (17, 20)], fill=PALE) + arrow(12, 12, 12, 2.5, BLUE, 1.8, 4) + \
        arrow(12, 10, 12, 19.5, BLUE, 1.8, 4)


@glyph('3dtool_approach')
def _3d_approach():
    return camera(2, 9) + arrow(21, 14, 21, 3, ORANGE, 1.8, 3.6)


@glyph('3dtool_view_pan')
def _3d_view_pan():
    return eye(12, 14, 6.5, 3.6) + arc_arrow(12, 14, 9.5, 215, 325, BLUE, 1.8, 3.6) + \
        arc_arrow(12, 14, 9.5, 35, 145, BLUE, 1.8, 3.6)


@glyph('3dtool_angle')
def _3d_angle():
    return path('M3 12L21 3M3 12L21 21', stroke=BLUE, width=1.6) + path('M13 8A9 9 0 0 1 13 16', stroke=ORANGE, width=1.8) + \
        circle(3.5, 12, 2, fill=INK, stroke=None)


@glyph('3dtool_rotate')
def _3d_rotate():
    return cube(6, 6, 9, 3.5) + arc_arrow(12, 13, 10, 160, 380, BLUE, 1.8, 3.8)


@glyph('3dtool_register')
def _3d_register():
    return camera(2, 6) + badge_plus(17.5, 17.5)


@glyph('3dtool_color')
def _3d_color():
    return (path('M12 3C6 3 2.5 7 2.5 12s3.5 9 8 9c2 0 2-1.6 1.3-2.6c-.8-1.2 0-2.9 1.6-2.9h2.8c3 0 5.3-2 5.3-5.2C21.5 6.5 17.5 3 12 3Z',
                 fill=PAPER) + circle(7, 10, 1.8, fill=RED, stroke=None) + circle(11, 7, 1.8, fill=YELLOW, stroke=None) +
            circle(16, 8, 1.8, fill=GREEN, stroke=None) + circle(7.5, 15, 1.8, fill=BLUE, stroke=None))


@glyph('3dtool_ceiling')
def _3d_ceiling():
    return (poly([(2, 7), (7, 3), (22, 3), (17, 7)], fill=PALE) + line(4, 7, 4, 21, width=1.2) + line(17, 7, 17, 21, width=1.2) +
            circle(10, 11, 2.4, fill=YELLOW) + line(10, 7, 10, 8.6, width=1.2))


@glyph('3dtool_shadow')
def _3d_shadow():
    return poly([(6, 19), (12, 15), (22, 17), (16, 21.5)], fill='#8c98a8', stroke=None) + cube(4, 4, 10, 4) + \
        circle(20.5, 3.5, 2, fill=YELLOW)


@glyph('3dtool_select')
def _3d_select():
    return cube(3, 3, 11, 4, front='#e9f1fc', top=PAPER, side='#dbe6f5', stroke=GREY) + group(_select(), 8, 7, 0.65)


@glyph('3dtool_viewpointspin_up', 14, 11)
def _spin_up():
    return poly([(3.5, 7.5), (10.5, 7.5), (7, 3.5)], fill=INK, stroke=INK, width=1)


@glyph('3dtool_viewpointspin_down', 14, 11)
def _spin_down():
    return poly([(3.5, 3.5), (10.5, 3.5), (7, 7.5)], fill=INK, stroke=INK, width=1)


@glyph('3dwalk_stop')
def _walk_stop():
    return rect(6, 6, 12, 12, 1.5, fill=BLUE)


@glyph('3dwalk_rewind')
def _walk_rewind():
    return rect(4.5, 6, 2.5, 12, 0, fill=BLUE) + poly([(19, 6), (19, 18), (8, 12)], fill=BLUE)


@glyph('3dwalk_play')
def _walk_play():
    return poly([(7, 5), (7, 19), (19, 12)], fill=GREEN)


@glyph('3dwalk_end')
def _walk_end():
    return group(_walk_rewind(), flip='h')


@glyph('3dwalk_slider', 10, 20)
def _walk_slider():
    return poly([(1.5, 2), (8.5, 2), (8.5, 13), (5, 18), (1.5, 13)], fill=PALE, width=1.2)


# ---- layer tab -------------------------------------------------------------------------------

@glyph('tab_shown', 16, 16)
def _tab_shown():
    return group(eye(12, 12, 9.5, 5.5), 0, 0, 16 / 24)


@glyph('tab_hover', 16, 16)
def _tab_hover():
    return group(eye(12, 12, 9.5, 5.5, ORANGE), 0, 0, 16 / 24)


@glyph('tab_hidden', 16, 16)
def _tab_hidden():
    return group(eye(12, 12, 9.5, 5.5, GREY) + line(3, 21, 21, 3, stroke=RED, width=2.2), 0, 0, 16 / 24)


# ---- resource bitmaps ------------------------------------------------------------------------

@glyph('splash', 480, 300)
def _splash():
    body = rect(0, 0, 480, 300, 0, fill='#eef3fa', stroke=None)
    body += rect(0, 0, 480, 8, 0, fill=BLUE, stroke=None)
    # a small floor plan: walls, a door swing, desks and chairs
    plan = rect(0, 0, 200, 150, 0, fill=PAPER, stroke=INK, width=4)
    plan += line(120, 0, 120, 90, stroke=INK, width=4) + path('M120 90A30 30 0 0 1 150 120', stroke=GREY, width=1.5)
    for i in range(3):
        plan += rect(15 + 33 * i, 20, 28, 18, 2, fill=WOOD, stroke=INK, width=1.5) + circle(29 + 33 * i, 48, 6, fill=PAPER, width=1.5)
    plan += rect(140, 20, 45, 30, 3, fill=PALE, stroke=INK, width=1.5) + rect(20, 100, 80, 30, 3, fill=WOOD, stroke=INK, width=1.5)
    body += group(plan, 250, 70)
    body += text(40, 140, 'Tessaro', 48, INK, 'bold', 'start')
    body += text(42, 175, 'テッサロ', 22, BLUE, 'bold', 'start')
    body += text(42, 260, 'オフィスレイアウトプランニング', 14, GREY, 'normal', 'start')
    return body


@glyph('app', 32, 32)
def _app():
    return (rect(2, 2, 28, 28, 5, fill=BLUE, stroke='#24528f', width=1.5) + rect(7, 7, 18, 18, 1, fill=PAPER, stroke=None) +
            line(7, 16, 17, 16, stroke=INK, width=2) + line(17, 7, 17, 13, stroke=INK, width=2) +
            rect(9, 9, 5, 4, 0.5, fill=WOOD, stroke=None) + rect(19, 18, 4, 5, 0.5, fill=ORANGE, stroke=None))


@glyph('table_window', 32, 32)
def _table_window():
    body = rect(3, 4, 26, 24, 2, fill=PAPER, stroke=INK, width=1.5) + rect(3, 4, 26, 5, 2, fill=BLUE, stroke=INK, width=1.5)
    for y in (14, 19, 24):
        body += line(3.5, y, 28.5, y, stroke=GREY, width=1)
    return body + line(12, 9, 12, 27.5, stroke=GREY, width=1)


@glyph('marker', 16, 16)
def _marker():
    # the marker palette's pin; the colour is filled in per entry by the renderer's tint
    return path('M8 1.5a5 5 0 0 1 5 5c0 3.5-5 8-5 8s-5-4.5-5-8a5 5 0 0 1 5-5Z', fill=RED, stroke=INK, width=1) + \
        circle(8, 6.5, 1.8, fill=PAPER, stroke=None)


@glyph('walker', 16, 16)
def _walker():
    return circle(8, 3.5, 2.2, fill=ORANGE, stroke=INK, width=1) + \
        path('M8 6v4.5M8 10.5l-3 4.5M8 10.5l3 4.5M4.5 8h7', stroke=INK, width=1.6)


@glyph('part_default', 36, 36)
def _part_default():
    return rect(4, 8, 28, 16, 2, fill=WOOD, stroke=INK, width=1.5) + circle(18, 29, 4, fill=PAPER, stroke=INK, width=1.5)


@glyph('tree_object', 16, 16)
def _tree_object():
    return group(cube(4, 4, 11, 4), 0, 0, 16 / 24)


@glyph('tree_shape', 16, 16)
def _tree_shape():
    return group(poly(regular(12, 12.5, 9, 5), fill=PALE), 0, 0, 16 / 24)


@glyph('check_off', 13, 13)
def _check_off():
    return rect(1, 1, 11, 11, 0, fill=PAPER, stroke=INK, width=1)


@glyph('check_on', 13, 13)
def _check_on():
    return _check_off() + path('M3 6.5l2.5 2.5l4.5-5', stroke=INK, width=1.6)


@glyph('check_grey', 13, 13)
def _check_grey():
    return rect(1, 1, 11, 11, 0, fill='#dfe3e8', stroke=GREY, width=1) + path('M3 6.5l2.5 2.5l4.5-5', stroke=GREY, width=1.6)


@glyph('folder_small', 16, 14)
def _folder_small():
    return path('M1.5 2.5h5l1.5 1.5h6.5v8.5h-13Z', fill=YELLOW, width=1)


@glyph('folder_mask', 16, 14)
def _folder_mask():
    # black marks the picture, white the background
    return rect(0, 0, 16, 14, 0, fill=PAPER, stroke=None) + path('M1 2h5.6l1.5 1.5H15V13H1Z', fill='#000000', stroke=None)


@glyph('eyedropper')
def _eyedropper():
    return path('M15 3.5l5.5 5.5l-2.5 2.5l-1.5-1.5l-7 7l-3.5 1l1-3.5l7-7l-1.5-1.5Z', fill=PALE) + \
        circle(4.5, 19.5, 1.6, fill=RED, stroke=None)


@glyph('pattern_tile', 32, 32)
def _pattern_tile():
    return rect(0, 0, 32, 32, 0, fill='#eef1f5', stroke=None) + circle(8, 8, 1, fill='#dde3ea', stroke=None) + \
        circle(24, 24, 1, fill='#dde3ea', stroke=None)


@glyph('palette_background', 249, 16)
def _palette_background():
    return rect(0, 0, 249, 16, 0, fill='#eef1f5', stroke=None) + line(0, 0.5, 249, 0.5, stroke='#f8fafc', width=1)


@glyph('palette_title', 249, 30)
def _palette_title():
    return rect(0, 0, 249, 30, 0, fill=BLUE, stroke=None) + rect(0, 24, 249, 6, 0, fill='#2f66b0', stroke=None)


# ---- the part property window: its buttons and backgrounds ------------------------------------

def propwin_button(w, label, icon=''):
    body = rect(0.5, 0.5, w - 1, 19, 3, fill=PALE, width=1)
    return body + icon + text(w / 2 + (6 if icon else 0), 14.5, label, 11, INK, 'normal')


@glyph('propwin_maker', 122, 20)
def _propwin_maker():
    globe = circle(12, 10, 6, fill=PAPER, stroke=BLUE, width=1.2) + line(6, 10, 18, 10, stroke=BLUE, width=1)
    return propwin_button(122, 'メーカーページ', globe)


@glyph('propwin_zoom', 59, 20)
def _propwin_zoom():
    return propwin_button(59, '拡大')


@glyph('propwin_close', 59, 20)
def _propwin_close():
    return propwin_button(59, '閉じる')


def propwin_base(w):
    body = rect(0, 0, w, 180, 0, fill='#fbf8f1', stroke=None)
    body += rect(0.5, 0.5, w - 1, 179, 0, fill=None, stroke='#b9a88f', width=1)
    body += rect(10, 19, 152, 129, 0, fill=PAPER, stroke='#d8cfc0', width=1)
    return body + line(172, 152, w - 10, 152, stroke='#e2d8c6', width=1)


@glyph('propwin_base', 625, 180)
def _propwin_base():
    return propwin_base(625)


@glyph('propwin_base_wide', 800, 180)
def _propwin_base_wide():
    return propwin_base(800) + rect(636, 3, 152, 148, 0, fill=PAPER, stroke='#d8cfc0', width=1)


@glyph('propwin_strip', 64, 25)
def _propwin_strip():
    return rect(0, 0, 64, 25, 0, fill='#efe7da', stroke=None) + line(0, 0.5, 64, 0.5, stroke='#b9a88f', width=1)


@glyph('wall_sections', 120, 90)
def _wall_sections():
    body = rect(0, 0, 120, 90, 0, fill=PAPER, stroke=None)
    body += rect(20, 30, 80, 14, 0, fill='#c8cdd4', stroke=INK, width=1.5)
    body += line(20, 37, 100, 37, stroke=RED, width=1, dash='6 3')
    body += arrow(60, 60, 60, 45, BLUE, 1.4, 5) + text(60, 75, '壁芯', 12, BLUE)
    return body


@glyph('room_inside', 64, 64)
def _room_inside():
    return rect(10, 10, 44, 44, 0, fill=PALE, stroke=INK, width=4) + rect(16, 16, 32, 32, 0, stroke=BLUE, width=1.5, dash='4 3')


@glyph('room_centre', 64, 64)
def _room_centre():
    return rect(10, 10, 44, 44, 0, fill=PALE, stroke=INK, width=4) + rect(10, 10, 44, 44, 0, stroke=RED, width=1.5, dash='4 3')


@glyph('island_help', 320, 240)
def _island_help():
    body = rect(0, 0, 320, 240, 0, fill=PAPER, stroke=None)
    for row in range(2):
        for col in range(3):
            x, y = 40 + col * 84, 40 + row * 90
            body += rect(x, y, 70, 36, 3, fill=WOOD, stroke=INK, width=1.5) + \
                circle(x + 35, y + (52 if row == 0 else -16), 10, fill=PAPER, stroke=INK, width=1.5)
    return body + rect(30, 30, 260, 180, 0, stroke=BLUE, width=1.5, dash='8 5')


# The start menu is laid out by Menu.ini (data/program): the background holds every button of the
# news menu (the five choices at 25, 58.. 284 x 45, the user service at 333, 202 180 x 93, the news
# panel at 32, 340 475 x 108 and the close button at 448, 477 60 x 23), and each button picture has
# its button's size, so that no picture is cut by its button or the menu by its picture. The plain
# menu's buttons (250 x 46, close 60 x 24) show the same pictures whole.
MENU_SIZE = (520, 510)


@glyph('menu_base', *MENU_SIZE)
def _menu_base():
    w, h = MENU_SIZE
    # The header band carries no name: the menu writes the running program's own (an edition's).
    return (rect(0, 0, w, h, 0, fill='#eef3fa', stroke=None) + rect(0, 0, w, 50, 0, fill=BLUE, stroke=None) +
            rect(31.5, 339.5, 476, 109, 0, fill=PAPER, stroke=GREY, width=1))


# the start menu's buttons: (glyph name, caption)
MENU_BUTTONS = {
    'menu_scan': 'スキャナから読み込む', 'menu_wizard': '概略形状を作成する', 'menu_sample': 'サンプルを開く',
    'menu_open': '既存ファイルを開く', 'menu_blank': '空白の図面を開く', 'menu_close': '閉じる',
    'menu_service': 'ユーザーサービス',
}
MENU_ICONS = {
    'menu_scan': lambda: printer(False), 'menu_wizard': lambda: _polygon(), 'menu_sample': lambda: _copy(),
    'menu_open': lambda: _open(), 'menu_blank': lambda: page(), 'menu_close': lambda: badge_cross(12, 12),
    'menu_service': lambda: _app_globe(),
}
MENU_CHOICE_SIZE = (250, 45)


def _app_globe():
    return circle(12, 12, 9, fill=PALE) + path('M3 12h18M12 3c-4 4-4 14 0 18M12 3c4 4 4 14 0 18', width=1.2)


def menu_choice(name):
    def make():
        w, h = MENU_CHOICE_SIZE
        return (rect(1, 1, w - 2, h - 2, 6, fill=PAPER, stroke=BLUE, width=1.5) + group(MENU_ICONS[name](), 10, 10) +
                text(44, 28, MENU_BUTTONS[name], 14, INK, 'bold', 'start'))
    return make


@glyph('menu_close', 60, 23)
def _menu_close():
    return rect(1, 1, 58, 21, 4, fill=PAPER, stroke=BLUE, width=1.2) + text(30, 16, MENU_BUTTONS['menu_close'], 12)


@glyph('menu_service', 180, 93)
def _menu_service():
    return (rect(1, 1, 178, 91, 8, fill=PAPER, stroke=BLUE, width=1.5) + group(_app_globe(), 72, 12, 1.5) +
            text(90, 74, MENU_BUTTONS['menu_service'], 14, INK, 'bold'))


for _m in MENU_BUTTONS:
    if _m not in ('menu_close', 'menu_service'):
        glyph(_m, *MENU_CHOICE_SIZE)(menu_choice(_m))


def labelled_button(caption, icon, w, h=26):
    """A palette button: a white face with a blue edge, a small glyph at the left and the caption."""
    def make():
        body = rect(0.75, 0.75, w - 1.5, h - 1.5, 3, fill=PAPER, stroke=BLUE, width=1.2)
        if icon is None:
            return body + text(w / 2, h / 2 + 4.5, caption, 11, INK, 'bold')
        return body + group(icon(), 4, (h - 24 * 0.75) / 2, 0.75) + text(24 + (w - 24) / 2, h / 2 + 4.5, caption, 11, INK, 'bold')
    return make


def _rect_input():
    return rect(4, 6, 16, 12, 0, fill=PALE) + rect(2.5, 4.5, 3, 3, 0, fill=PAPER, width=1) + rect(18.5, 16.5, 3, 3, 0, fill=PAPER, width=1)


def _sized_rect():
    return rect(4, 7, 16, 12, 0, fill=PALE) + arrow(12, 4, 4, 4, BLUE, 1.2, 2.6) + arrow(12, 4, 20, 4, BLUE, 1.2, 2.6)


def _pillar(round_=False):
    return circle(12, 12, 7, fill='#c8cdd4') if round_ else rect(5, 5, 14, 14, 0, fill='#c8cdd4')


def _wall(polyline=False):
    if polyline:
        return path('M3 20V8h10v8h8', stroke='#8c98a8', width=5) + path('M3 20V8h10v8h8', stroke=INK, width=1)
    return rect(2, 9, 20, 6, 0, fill='#c8cdd4')


def _slope():
    return poly([(3, 19), (21, 19), (21, 7)], fill=PALE)


def _wire(kind):
    colour = {'line': INK, 'wire': ORANGE}[kind]
    return path('M3 18h6v-10h12', stroke=colour, width=2) + circle(3, 18, 1.8, fill=colour, stroke=None) + \
        circle(21, 8, 1.8, fill=colour, stroke=None)


LABELLED = {
    # (caption, glyph, width, height)
    'frame_line': ('線', _line, 72, 26), 'frame_string': ('文字', _string, 72, 26), 'frame_rect': ('枠', _whole, 72, 26),
    'frame_save': ('図面枠を保存', _save, 228, 26), 'partition_wizard': ('間仕切りウィザード', _polygon, 212, 26),
    'palette_layout': ('島パターン', _arrange, 110, 26), 'palette_single': ('単体', lambda: desk(5, 7, 14, 10), 110, 26),
    # element palettes' input tools
    'tool_rect': ('長方形で入力', _rect_input, 212, 26), 'tool_polygon': ('多角形で入力', _polygon, 212, 26),
    'tool_slope': ('スロープ', _slope, 212, 26), 'tool_pillar_rect': ('角柱（対角指定）', _pillar, 212, 26),
    'tool_pillar_size': ('角柱（サイズ指定）', _sized_rect, 212, 26),
    'tool_pillar_round': ('丸柱', lambda: _pillar(True), 212, 26),
    'tool_wall_line': ('壁（1本ずつ）', _wall, 212, 26), 'tool_wall_polyline': ('壁（連続）', lambda: _wall(True), 212, 26),
    'tool_wire_line': ('線', lambda: _wire('line'), 212, 26), 'tool_wire': ('配線', lambda: _wire('wire'), 212, 26),
    'tool_search': ('検索', lambda: magnifier(10, 10, 6), 68, 26),
    # the underlay palette and its assistant
    'underlay_assistant': ('下絵読込アシスタント', lambda: _walk_play(), 212, 32),
    'underlay_load': ('ファイルから読み込む', _open, 212, 26), 'underlay_scan': ('スキャナから読み込む', lambda: printer(False), 212, 26),
    'underlay_erase': ('下絵を消去', lambda: badge_cross(12, 12), 212, 26),
    'underlay_left': ('左90度回転', _rotate_l, 212, 26), 'underlay_right': ('右90度回転', _rotate_r, 212, 26),
    'underlay_angle': ('傾き補正', _3d_angle, 212, 26), 'underlay_distance': ('寸法補正', _dimhorz, 212, 26),
    'underlay_position': ('位置補正', _view_dir, 212, 26),
    'step_first': ('最初へ', None, 74, 26), 'step_cancel': ('キャンセル', None, 74, 26), 'step_next': ('次へ', None, 74, 26),
    'step_finish': ('完了', None, 74, 26),
}
for _name, (_caption, _icon, _w, _h) in LABELLED.items():
    glyph(_name, _w, _h)(labelled_button(_caption, _icon, _w, _h))


# ---- cursors ---------------------------------------------------------------------------------

def cross_cursor(badge=None):
    """A crosshair with its hot spot at (15, 15) and a small badge glyph at the lower right."""
    body = ''
    for colour, width in ((PAPER, 3), (INK, 1)):
        body += line(15, 3, 15, 12, stroke=colour, width=width) + line(15, 18, 15, 27, stroke=colour, width=width)
        body += line(3, 15, 12, 15, stroke=colour, width=width) + line(18, 15, 27, 15, stroke=colour, width=width)
    return body + (group(badge, 17, 17, 0.6) if badge else '')


def arrow_cursor(badge=None):
    pointer = poly([(1, 1), (1, 18), (5.5, 14), (8.5, 20.5), (11, 19.5), (8, 13), (13.5, 13)], fill=PAPER, stroke=INK, width=1)
    return pointer + (group(badge, 14, 14, 0.7) if badge else '')


CURSORS = {
    # plan view
    'cursor_line': ('cross', _line), 'cursor_polygon': ('cross', _polygon), 'cursor_rect': ('cross', lambda: rect(4, 6, 16, 12, 0, fill=PALE)),
    'cursor_pillar': ('cross', lambda: rect(6, 6, 12, 12, 0, fill='#c8cdd4')), 'cursor_wall': ('cross', lambda: rect(2, 9, 20, 6, 0, fill='#c8cdd4')),
    'cursor_partition': ('cross', lambda: rect(2, 10, 20, 4, 0, fill=WOOD)), 'cursor_point': ('cross', None),
    'cursor_zoomin': ('cross', lambda: magnifier(10, 10, 7, '+')), 'cursor_zoomout': ('cross', lambda: magnifier(10, 10, 7, '-')),
    'cursor_zoomrect': ('cross', _expand), 'cursor_distance': ('cross', _distance), 'cursor_area': ('cross', lambda: _show_work()),
    'cursor_dim': ('cross', _dimhorz), 'cursor_leader': ('cross', _leader), 'cursor_paste': ('cross', _paste),
    'cursor_gridorigin': ('cross', _grid_sw), 'cursor_angle': ('cross', _3d_angle), 'cursor_viewpoint': ('cross', _view_dir),
    'cursor_copy': ('arrow', lambda: badge_plus(12, 12)), 'cursor_move': ('arrow', lambda: _3d_horz()),
    'cursor_vertex': ('arrow', lambda: rect(7, 7, 10, 10, 0, fill=PAPER)), 'cursor_handle': ('arrow', lambda: rect(6, 6, 12, 12, 0, fill=BLUE)),
    'cursor_edge': ('arrow', lambda: line(3, 12, 21, 12, stroke=BLUE, width=3)),
    # 3D window
    'cursor_3d_horz': ('arrow', _3d_horz), 'cursor_3d_vert': ('arrow', _3d_vert), 'cursor_3d_rotate': ('arrow', _3d_rotate),
    'cursor_3d_angle': ('arrow', _3d_angle), 'cursor_3d_zoom': ('arrow', _3d_approach), 'cursor_3d_look': ('arrow', _3d_view_pan),
    'cursor_3d_zoomin': ('arrow', _zoomup), 'cursor_3d_zoomout': ('arrow', _zoomdown), 'cursor_3d_parallel': ('arrow', lambda: cube(4, 4, 12, 0)),
    'cursor_3d_select': ('arrow', _3d_select), 'cursor_3d_record': ('arrow', lambda: circle(12, 12, 8, fill=RED)),
    'cursor_3d_walk': ('arrow', _show_walk), 'cursor_eyedropper': ('arrow', _eyedropper),
    'cursor_drag_texture': ('arrow', lambda: _pattern_tile_small()), 'cursor_drag_colour': ('arrow', _3d_color),
}


def _pattern_tile_small():
    return rect(4, 4, 16, 16, 1, fill=WOOD) + line(4, 9, 20, 9, width=1) + line(4, 15, 20, 15, width=1)


def cursor_glyph(name):
    kind, badge = CURSORS[name]
    def make():
        b = badge() if badge else None
        return cross_cursor(b) if kind == 'cross' else arrow_cursor(b)
    return make


for _c in CURSORS:
    glyph(_c, 32, 32)(cursor_glyph(_c))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'data', 'pictures', 'svg')
    os.makedirs(out, exist_ok=True)
    wanted = set()
    for name, (fn, w, h) in sorted(GLYPHS.items()):
        file = os.path.join(out, name + '.svg')
        wanted.add(file)
        data = svg(fn(), w, h)
        if not os.path.exists(file) or open(file, encoding='utf-8').read() != data:
            with open(file, 'w', encoding='utf-8') as f:
                f.write(data)
    for stale in os.listdir(out):
        if stale.endswith('.svg') and os.path.join(out, stale) not in wanted:
            os.remove(os.path.join(out, stale))
    print(f'{len(GLYPHS)} glyphs in {out}')


if __name__ == '__main__':
    main()
