"""Reads screenshots in the X window dump format written by xwd (24-bit TrueColor) and
writes them as PNG files. Standard library only."""
import struct
import zlib


class Shot:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        # Header: 25 big- or little-endian 32-bit words.
        for order in (">", "<"):
            header = struct.unpack(order + "25I", data[:100])
            if header[1] == 7:  # file version
                break
        else:
            raise ValueError("not an xwd file")
        (header_size, _version, _fmt, depth, width, height, _xoff, byte_order, _unit, _bit_order,
         _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bprgb,
         _entries, ncolors, *_rest) = header
        self._step = bits_per_pixel // 8
        if self._step not in (3, 4):
            raise ValueError("only 24- and 32-bit screenshots are read")
        self.width, self.height = width, height
        self._bpl = bytes_per_line
        self._pixels = data[header_size + ncolors * 12:]
        self._order = "<" if byte_order == 0 else ">"
        self._masks = (red_mask, green_mask, blue_mask)

    def pixel(self, x, y):
        off = y * self._bpl + x * self._step
        raw = self._pixels[off:off + self._step]
        if self._step == 3:
            raw = raw + b"\0" if self._order == "<" else b"\0" + raw
        (v,) = struct.unpack(self._order + "I", raw)
        out = []
        for m in self._masks:
            shift = (m & -m).bit_length() - 1
            out.append((v & m) >> shift)
        return tuple(out)

    def _channel_bytes(self):
        """For each of red, green and blue, which byte of a pixel holds it, when every mask is
        one whole byte (as in every TrueColor screen xwd writes here); None otherwise."""
        offsets = []
        for m in self._masks:
            shift = (m & -m).bit_length() - 1
            if m >> shift != 0xff or shift % 8:
                return None
            k = shift // 8  # byte k of the value, counted from its lowest
            offsets.append(k if self._order == "<" else self._step - 1 - k)
        return offsets

    def _row(self, y, x0, x1, channels):
        """One PNG row: the filter byte, then red, green and blue of each pixel."""
        if channels is None:
            row = bytearray(b"\0")
            for x in range(x0, x1):
                row += bytes(self.pixel(x, y))
            return bytes(row)
        start = y * self._bpl
        raw = self._pixels[start + x0 * self._step:start + x1 * self._step]
        out = bytearray(3 * (x1 - x0))
        for i, offset in enumerate(channels):
            out[i::3] = raw[offset::self._step]
        return b"\0" + bytes(out)

    def save_png(self, path, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        channels = self._channel_bytes()
        rows = [self._row(y, x0, x1, channels) for y in range(y0, y1)]

        def chunk(kind, payload):
            return (struct.pack(">I", len(payload)) + kind + payload +
                    struct.pack(">I", zlib.crc32(kind + payload)))
        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", x1 - x0, y1 - y0, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


if __name__ == "__main__":
    import sys
    Shot(sys.argv[1]).save_png(sys.argv[2])
