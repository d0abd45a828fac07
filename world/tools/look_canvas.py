"""The pickups' tiny canvas with a whole 5 x 7 alphabet, for printed signs and crates; and a writer of
meshes to content/Meshes/. Deterministic."""
import os
import sys

import pickup_looks

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import content_files  # noqa: E402

FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "-": [".....", ".....", ".....", "#####", ".....", ".....", "....."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


class Canvas(pickup_looks.Canvas):
    def text(self, s, x, y, scale, rgba):
        """5 x 7 capitals, top-left at (x, y), one column of space between letters."""
        for ch in s:
            for gy, row in enumerate(FONT[ch]):
                for gx, bit in enumerate(row):
                    if bit == "#":
                        self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, rgba)
            x += 6 * scale

    @staticmethod
    def text_width(s, scale):
        return (6 * len(s) - 1) * scale

    def paste(self, x0, y0, rows):
        """RGBA rows (top first) laid over the canvas at (x0, y0) by their alpha."""
        for dy, row in enumerate(rows):
            for dx in range(len(row) // 4):
                r, g, b, a = row[dx * 4:dx * 4 + 4]
                if a:
                    self.put(x0 + dx, y0 + dy, (r, g, b, a))


def box_faces(m, size, uv_of, shade_of=lambda n: 1.0, centre=(0, 0, 0)):
    """A box into a pickup_looks.MeshBuilder: each face's UVs from uv_of(normal), a grey from shade_of."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    cx, cy, cz = centre
    P = lambda x, y, z: [cx + x, cy + y, cz + z]
    faces = [([0, 0, -1], [P(-hx, -hy, -hz), P(hx, -hy, -hz), P(hx, hy, -hz), P(-hx, hy, -hz)]),
             ([0, 0, 1], [P(hx, -hy, hz), P(-hx, -hy, hz), P(-hx, hy, hz), P(hx, hy, hz)]),
             ([1, 0, 0], [P(hx, -hy, -hz), P(hx, -hy, hz), P(hx, hy, hz), P(hx, hy, -hz)]),
             ([-1, 0, 0], [P(-hx, -hy, hz), P(-hx, -hy, -hz), P(-hx, hy, -hz), P(-hx, hy, hz)]),
             ([0, 1, 0], [P(-hx, hy, -hz), P(hx, hy, -hz), P(hx, hy, hz), P(-hx, hy, hz)]),
             ([0, -1, 0], [P(-hx, -hy, hz), P(hx, -hy, hz), P(hx, -hy, -hz), P(-hx, -hy, -hz)])]
    for n, (a, b, c, d) in faces:
        s = shade_of(n)
        m.quad(a, b, c, d, n, uv_of(n), (s, s, s, 1))


def write_png(root, path, w, h, rows):
    """An RGBA PNG at <root>/<path>.png from rows top-down."""
    content_files.write_png(os.path.join(root, path + ".png"), w, h, rows)
