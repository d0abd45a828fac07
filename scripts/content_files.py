"""How the content generators write their files: JSON templates, and PNG pictures of 8-bit RGB or RGBA
rows, unfiltered and compressed at level 9, so a generator run writes the same bytes every time.
Generators import it from here:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
    import content_files
"""
import json
import os
import struct
import zlib


def _chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)


def write_json(full, data, **options):
    """Writes data to the file `full` (its folders made as needed) with json.dump's options, and a
    line break at the end."""
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, **options)
        f.write("\n")


def write_png(full, w, h, rows, alpha=True):
    """Writes the picture to the file `full` (its folders made as needed). rows: h rows top first, each
    w pixels of RGBA bytes (RGB when alpha is False)."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    colour_type = 6 if alpha else 2
    out = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)) + \
        _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(out)
