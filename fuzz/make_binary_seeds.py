#!/usr/bin/env python3
"""Writes the binary seeds of fuzz/corpus: date texts behind their format and today, and small
pictures. Run from anywhere; the text seeds are kept as files of their own."""

import datetime
import struct
import zlib
from pathlib import Path

CORPUS = Path(__file__).resolve().parent / "corpus"

# The order of the formats in fuzz_date_text.cpp.
REFERENCE, FALLBACK, ISO, DAY_MONTH_DASH, BLANKS, DAY_MONTH, YEAR_ONLY, NO_PARTS, QUOTED, WORDS = range(10)

DATE_SEEDS = {
    "reference_full": (REFERENCE, "15.03.2025"),
    "reference_short": (REFERENCE, "1.3.25"),
    "reference_leap_day": (REFERENCE, "29.02.2024"),
    "reference_day_month": (REFERENCE, "15.03"),
    "reference_day": (REFERENCE, "15"),
    "reference_blanks": (REFERENCE, " 15 . 03 . 2025"),
    "reference_last_day": (REFERENCE, "31.12.9999"),
    "reference_first_day": (REFERENCE, "01.01.0001"),
    "reference_invalid": (REFERENCE, "31.02.2025"),
    "fallback_full": (FALLBACK, "11/5/07"),
    "fallback_long_year": (FALLBACK, "3/15/2025"),
    "fallback_month_day": (FALLBACK, "12/31"),
    "iso_full": (ISO, "2025-03-15"),
    "iso_month_day": (ISO, "03-15"),
    "day_month_dash": (DAY_MONTH_DASH, "5-3-2025"),
    "blanks": (BLANKS, "03 15 25"),
    "day_month": (DAY_MONTH, "5.4"),
    "year_only": (YEAR_ONLY, "25"),
    "no_parts": (NO_PARTS, "1"),
    "quoted": (QUOTED, "5"),
    "words": (WORDS, "15/03/2025"),
}

TODAYS = {"2025": datetime.date(2025, 3, 15), "0030": datetime.date(30, 6, 1),
          "9999": datetime.date(9999, 12, 31)}


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def date_seeds():
    for name, (format_index, text) in DATE_SEEDS.items():
        for year, today in TODAYS.items():
            days = today.toordinal() - 1
            header = bytes([format_index]) + days.to_bytes(3, "little")
            write("fuzz_date_text", f"{name}_today_{year}", header + text.encode())


def bmp(width, height, bits, pixels, compression=0, header_size=40, palette=b"", masks=b""):
    """A BMP file; height < 0 runs top-down."""
    offset = 14 + header_size + len(masks) + len(palette)
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits, compression,
                       len(pixels), 2835, 2835, len(palette) // 4, 0)
    info += bytes(header_size - len(info))
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + masks + palette + pixels


def rows(width, height, bytes_per_pixel):
    """Distinct colour bytes for each pixel, each row padded to four bytes."""
    row_size = (width * bytes_per_pixel + 3) // 4 * 4
    data = bytearray()
    for y in range(abs(height)):
        row = bytes((x * 40 + y * 70 + c * 20) % 256 for x in range(width)
                    for c in range(bytes_per_pixel))
        data += row + bytes(row_size - len(row))
    return bytes(data)


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + rows(width, 1, 3)[:width * 3] for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def picture_seeds():
    grey = b"".join(bytes([v, v, v, 0]) for v in (0, 85, 170, 255))
    pictures = {
        "bottom_up_24bit_odd_width.bmp": bmp(3, 2, 24, rows(3, 2, 3)),
        "top_down_24bit.bmp": bmp(5, -3, 24, rows(5, 3, 3)),
        "bottom_up_32bit.bmp": bmp(3, 2, 32, rows(3, 2, 4)),
        "top_down_32bit_one_pixel.bmp": bmp(1, -1, 32, rows(1, 1, 4)),
        "v5_header_24bit.bmp": bmp(2, 2, 24, rows(2, 2, 3), header_size=124),
        "palette_8bit.bmp": bmp(4, 2, 8, bytes([0, 1, 2, 3, 3, 2, 1, 0]), palette=grey),
        "rle8.bmp": bmp(4, 2, 8, bytes([4, 1, 0, 0, 2, 2, 2, 3, 0, 1]), compression=1, palette=grey),
        "bitfields_32bit.bmp": bmp(2, 2, 32, rows(2, 2, 4), compression=3,
                                   masks=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)),
        "rgb_2x2.png": png(2, 2),
        "rgb_3x1.ppm": b"P6\n3 1\n255\n" + rows(3, 1, 3)[:9],
    }
    for name, data in pictures.items():
        write("fuzz_picture", name, data)


if __name__ == "__main__":
    date_seeds()
    picture_seeds()
