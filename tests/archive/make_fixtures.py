#!/usr/bin/env python3
"""Writes the crafted ZIP archives of the archive tests into the directory given.

Real tools refuse to write most of these (empty-password encryption, headers that disagree,
unknown methods, truncated blocks), so the ZIP records are put together here byte by byte."""
import os
import struct
import sys
import zlib

DOS_TIME = (14 << 11) | (30 << 5) | (10 // 2)   # 14:30:10
DOS_DATE = ((2021 - 1980) << 9) | (6 << 5) | 15  # 2021-06-15


class Entry:
    def __init__(self, name, data=b"", method=0, host=3, external=0o100644 << 16, flag=0,
                 time=DOS_TIME, date=DOS_DATE, local_extra=b"", password=None,
                 local_crc=None, local_method=None, raw=None, crc=None, size=None):
        self.name = name.encode("utf-8") if isinstance(name, str) else name
        self.data, self.method, self.host, self.external = data, method, host, external
        self.flag, self.time, self.date = flag, time, date
        self.local_extra, self.password = local_extra, password
        self.local_crc, self.local_method, self.raw = local_crc, local_method, raw
        self.crc, self.size = crc, size  # declared values, when they are to differ from the data


class ZipCrypto:
    def __init__(self, password):
        self.keys = [0x12345678, 0x23456789, 0x34567890]
        for c in password:
            self.update(c)

    def update(self, byte):
        crc = lambda c, b: (zlib.crc32(bytes([b]), c ^ 0xFFFFFFFF) ^ 0xFFFFFFFF)
        self.keys[0] = crc(self.keys[0], byte)
        self.keys[1] = ((self.keys[1] + (self.keys[0] & 0xFF)) * 134775813 + 1) & 0xFFFFFFFF
        self.keys[2] = crc(self.keys[2], self.keys[1] >> 24)

    def encrypt(self, data):
        out = bytearray()
        for b in data:
            t = (self.keys[2] | 2) & 0xFFFF
            out.append(b ^ (((t * (t ^ 1)) >> 8) & 0xFF))
            self.update(b)
        return bytes(out)


def unterminated(data):
    """Raw deflate of data flushed to a byte boundary, without the final block."""
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    return compressor.compress(data) + compressor.flush(zlib.Z_SYNC_FLUSH)


def compressed(entry):
    if entry.raw is not None:
        return entry.raw
    if entry.method == 8:
        c = zlib.compressobj(9, zlib.DEFLATED, -15)
        return c.compress(entry.data) + c.flush()
    return entry.data


class BitWriter:
    """Deflate's bits, least significant first; a Huffman code word goes in from its top bit."""

    def __init__(self):
        self.out, self.pending, self.count = bytearray(), 0, 0

    def bits(self, value, count):
        self.pending |= value << self.count
        self.count += count
        while self.count >= 8:
            self.out.append(self.pending & 0xFF)
            self.pending >>= 8
            self.count -= 8

    def code(self, word):
        value, length = word
        self.bits(int(format(value, f"0{length}b")[::-1], 2), length)

    def stored(self, data, last=False):
        for at in range(0, len(data), 65535):
            chunk = data[at:at + 65535]
            self.bits(1 if last and at + 65535 >= len(data) else 0, 1)
            self.bits(0, 2)
            if self.count:
                self.bits(0, 8 - self.count)
            self.out += struct.pack("<HH", len(chunk), len(chunk) ^ 0xFFFF) + chunk

    def finish(self):
        if self.count:
            self.bits(0, 8 - self.count)
        return bytes(self.out)


def canonical(lengths):
    """Code words of a canonical Huffman code, from {symbol: length}."""
    words, value = {}, 0
    for length in range(1, 16):
        for symbol in sorted(s for s, n in lengths.items() if n == length):
            words[symbol] = (value, length)
            value += 1
        value <<= 1
    return words


def fixed_literal(symbol):
    if symbol < 144:
        return (0x30 + symbol, 8)
    if symbol < 256:
        return (0x190 + symbol - 144, 9)
    if symbol < 280:
        return (symbol - 256, 7)
    return (0xC0 + symbol - 280, 8)


CODE_LENGTH_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15]


def code_length_steps(lengths):
    """(code length symbol, extra bits, extra value) that send the lengths, zeros in runs."""
    steps, at = [], 0
    while at < len(lengths):
        run = 1
        while at + run < len(lengths) and lengths[at + run] == 0 == lengths[at] and run < 138:
            run += 1
        if run >= 11:
            steps.append((18, 7, run - 11))
        elif run >= 3:
            steps.append((17, 3, run - 3))
        else:
            run = 1
            steps.append((lengths[at], 0, 0))
        at += run
    return steps


def dynamic_header(writer, literals, distances, lengths, extra_steps=()):
    """A final dynamic block's header: HLIT and HDIST as given, even where deflate forbids them;
    extra_steps are sent after the lengths."""
    steps = code_length_steps(lengths) + list(extra_steps)
    used = sorted({symbol for symbol, _, _ in steps})
    # A complete code over the symbols used: 1, 2, ..., k-1, k-1 bits.
    code_lengths = {s: min(i + 1, len(used) - 1) for i, s in enumerate(used)}
    sent = max(4, max(CODE_LENGTH_ORDER.index(s) for s in used) + 1)
    writer.bits(1, 1)
    writer.bits(2, 2)
    writer.bits(literals - 257, 5)
    writer.bits(distances - 1, 5)
    writer.bits(sent - 4, 4)
    for symbol in CODE_LENGTH_ORDER[:sent]:
        writer.bits(code_lengths.get(symbol, 0), 3)
    words = canonical(code_lengths)
    for symbol, count, value in steps:
        writer.code(words[symbol])
        writer.bits(value, count)


def lenient_stream(kind, prefix):
    """A raw deflate stream that libdeflate decodes and zlib's inflate refuses, after `prefix` in
    stored blocks, and the bytes libdeflate makes of it."""
    w = BitWriter()
    w.stored(prefix)
    if kind in ("length_286", "distance_30"):
        w.bits(1, 1)
        w.bits(1, 2)
        if kind == "length_286":
            # Taken for a length of 258 at distance 1.
            w.code(fixed_literal(ord("x")))
            w.code(fixed_literal(286))
            w.code((0, 5))
            data = prefix + b"x" * 259
        else:
            # A length of 3 at distance 24577, as if 30 were one more distance code.
            w.code(fixed_literal(257))
            w.code((30, 5))
            w.bits(0, 13)
            data = prefix + prefix[-24577:-24574]
        w.code(fixed_literal(256))
        return w.finish(), data
    # "a" and the end of block, one bit each; two one-bit distance codes, never used.
    literals, distances = 257, 2
    literal_lengths = {ord("a"): 1, 256: 1}
    distance_lengths = [1, 1]
    extra_steps = ()
    if kind == "too_many_lengths":
        literals = 288
    elif kind == "too_many_distances":
        distances, distance_lengths = 32, [1, 1] + [0] * 30
    elif kind == "repeat_past_end":
        # The second distance length comes as the last one repeated three times.
        distance_lengths = [1]
        extra_steps = ((16, 2, 0),)
    elif kind == "unused_code_word":
        # The end of block alone in a one-bit code, sent as the code word the code leaves out.
        literal_lengths, distance_lengths = {256: 1}, [0]
        distances = 1
    elif kind in ("no_distance_code", "unused_distance_code_word"):
        # A match although the block has no distance code, or with the code word its one-symbol
        # distance code leaves out.
        literal_lengths = {ord("a"): 2, 256: 2, 257: 1}
        distance_lengths = [0] if kind == "no_distance_code" else [1]
        literals, distances = 258, 1
    lengths = [literal_lengths.get(s, 0) for s in range(literals)] + distance_lengths
    dynamic_header(w, literals, distances, lengths, extra_steps)
    words = canonical(literal_lengths)
    if kind == "unused_code_word":
        w.bits(1, 1)
        return w.finish(), prefix
    if kind in ("no_distance_code", "unused_distance_code_word"):
        w.code(words[ord("a")])
        w.code(words[257])
        # What Debian's libdeflate takes for distance 1.
        w.bits(0 if kind == "no_distance_code" else 1, 1)
        w.code(words[256])
        return w.finish(), prefix + b"aaaa"
    for _ in range(1000):
        w.code(words[ord("a")])
    w.code(words[256])
    return w.finish(), prefix + b"a" * 1000


LENIENT_KINDS = ["length_286", "distance_30", "repeat_past_end", "too_many_lengths",
                 "too_many_distances", "unused_code_word", "no_distance_code",
                 "unused_distance_code_word"]


def lenient_entries():
    """Each stream in an entry that is inflated whole and in one that is streamed."""
    small = bytes(range(256)) * 120
    large = bytes((i * 7) & 0xFF for i in range(270000))
    entries = []
    for kind in LENIENT_KINDS:
        for size, prefix in (("small", small), ("large", large)):
            raw, data = lenient_stream(kind, prefix)
            assert (len(data) <= 262144) == (size == "small"), (kind, size, len(data))
            try:
                zlib.decompressobj(-15).decompress(raw)
            except zlib.error:
                pass
            else:
                raise AssertionError(f"zlib reads the {kind} stream")
            entries.append(Entry(f"{kind}_{size}.bin", data, method=8, raw=raw))
    return entries


def seed_streams(directory):
    """Raw streams for the deflate fuzzer: each block type as zlib writes it, and the streams
    zlib refuses, short."""
    os.makedirs(directory, exist_ok=True)
    text = b"".join(b"brick %d wall %d; " % (i, i * i % 97) for i in range(3000))
    strategies = [zlib.Z_DEFAULT_STRATEGY, zlib.Z_FIXED, zlib.Z_HUFFMAN_ONLY, zlib.Z_RLE]
    for level in (0, 1, 6, 9):
        for strategy in strategies:
            c = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
            name = f"zlib_{level}_{strategy}.raw"
            with open(os.path.join(directory, name), "wb") as f:
                f.write(c.compress(text[:20000]) + c.flush())
    for kind in LENIENT_KINDS:
        raw, _ = lenient_stream(kind, bytes(range(256)) * 100 if kind == "distance_30" else b"ab")
        with open(os.path.join(directory, kind + ".raw"), "wb") as f:
            f.write(raw)


def build(entries, count=None, damage_central=None, zip64=False, prefix=b"", pad_central=0,
          saturated_disks=False, shared_offsets=None, overlap=None):
    """zip64 saturates every size and offset and gives them in zip64 extras and end records;
    prefix is put in front, as a self-extractor's stub is, without moving the offsets.
    pad_central adds zero bytes after the central records; saturated_disks writes 0xFFFF in the
    classic end record's disk fields, as a zip64 archive may; shared_offsets maps an entry's
    index to another's, whose local header its central record then names; overlap names an
    entry whose declared compressed size runs over the entry after it."""
    out = bytearray()
    central = bytearray()
    offsets = []
    for index, e in enumerate(entries):
        crc = zlib.crc32(e.data) & 0xFFFFFFFF if e.crc is None else e.crc
        size = len(e.data) if e.size is None else e.size
        body = compressed(e)
        flag = e.flag
        if e.password is not None:
            flag |= 1
            header = bytes(range(11)) + bytes([crc >> 24])
            body = ZipCrypto(e.password).encrypt(header + body)
        offset = len(out)
        offsets.append(offset)
        if shared_offsets and index in shared_offsets:
            offset = offsets[shared_offsets[index]]
        local_crc = crc if e.local_crc is None else e.local_crc
        local_method = e.method if e.local_method is None else e.local_method
        local_extra, central_extra = e.local_extra, b""
        sizes = (len(body), size)
        if overlap == index:
            sizes = (len(body) + 100, size)
        if zip64:
            local_extra += struct.pack("<HHQQ", 1, 16, size, len(body))
            central_extra = struct.pack("<HHQQQ", 1, 24, size, len(body), offset)
            sizes, offset = (0xFFFFFFFF, 0xFFFFFFFF), 0xFFFFFFFF
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flag, local_method, e.time, e.date,
                           local_crc if e.crc is None else e.crc, *sizes, len(e.name),
                           len(local_extra))
        if shared_offsets and index in shared_offsets:
            body = b""
        else:
            out += e.name + local_extra + body
        record = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, (e.host << 8) | 45, 20, flag,
                             e.method, e.time, e.date, crc, *sizes, len(e.name),
                             len(central_extra), 0, 0, 0, e.external, offset)
        record += e.name + central_extra
        if damage_central == index:
            record = b"XXXX" + record[4:]
        central += record
    start = len(out)
    central += b"\0" * pad_central
    out += central
    n = len(entries) if count is None else count
    if zip64:
        end64 = len(out)
        out += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, n, n, len(central), start)
        out += struct.pack("<IIQI", 0x07064B50, 0, end64, 1)
        disks = 0xFFFF if saturated_disks else 0
        out += struct.pack("<IHHHHIIH", 0x06054B50, disks, disks, 0xFFFF, 0xFFFF, 0xFFFFFFFF,
                           0xFFFFFFFF, 0)
    else:
        out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, n, n, len(central), start, 0)
    return prefix + bytes(out)


def ut_block(flags, *times, declared=None):
    data = bytes([flags]) + b"".join(struct.pack("<i", t) for t in times)
    size = len(data) if declared is None else declared
    return b"UT" + struct.pack("<H", size) + data


def record_past_end():
    """A second central record whose name runs 255 bytes past the directory's end."""
    data = bytearray(build([Entry("one.txt", b"1")], count=2, pad_central=50))
    start = struct.unpack("<I", data[-6:-2])[0] + 46 + len("one.txt")
    data[start:start + 30] = b"PK\x01\x02" + b"\0" * 24 + b"\xff\x00"
    return bytes(data)


DIR = 0o040755 << 16 | 0x40000000 | 0x10
FIXTURES = {
    "empty.zip": [],
    "names.zip": [
        Entry("C:\\Windows\\x.dll", b"1"), Entry("/etc/x", b"2"), Entry("\\\\server\\x", b"3"),
        Entry("a/../../b.txt", b"4"), Entry("dir\\..\\..\\x", b"5"), Entry("../x", b"6"),
        Entry("a/b/c.txt", b"7"), Entry("C:/", b"8"), Entry("C:\\\\", b"", external=DIR),
        Entry("d1/d2/", b"", external=DIR), Entry("notdir/", b"9"),
    ],
    "attributes.zip": [
        Entry("ro.txt", b"read only", external=0o100444 << 16),
        Entry("dosro.txt", b"dos read only", host=0, external=0x21),
        Entry("rw.txt", b"writable", external=0o100644 << 16),
        Entry("hidden.txt", b"hidden", host=0, external=0x22),
    ],
    "times.zip": [
        Entry("dos.txt", b"dos"),
        Entry("ut.txt", b"ut", local_extra=ut_block(1, 1600000000)),
        Entry("ut_all.txt", b"all", local_extra=ut_block(7, 1600000000, 1600000100, 1500000000)),
        Entry("ut_cut.txt", b"cut", local_extra=ut_block(7, 1600000000, 1600000100, declared=13)[:13]),
        Entry("bad_date.txt", b"bad", date=((2021 - 1980) << 9) | (0 << 5) | 15),
        Entry("zero.txt", b"", local_extra=ut_block(1, 1600000000)),
    ],
    "damaged.zip": [Entry("broken.bin", b"x" * 100000, method=8,
                          raw=zlib.compressobj(9, zlib.DEFLATED, -15).compress(b"y" * 50000)[:40]
                          + b"\xff" * 200)],
    "mismatch.zip": [Entry("crc.txt", b"hello", local_crc=0xDEADBEEF),
                     Entry("method.txt", b"hello", local_method=8)],
    "method12.zip": [Entry("bzip.txt", b"hello", method=12)],
    "encrypted.zip": [Entry("stored.txt", b"secret stored", password=b""),
                      Entry("deflated.txt", b"secret deflated " * 100, method=8, password=b"")],
    "encrypted_other.zip": [Entry("other.txt", b"secret", password=b"secret")],
    "long_names.zip": [Entry("n" * 300, b"long"), Entry("m" * 250, b"fits alone")],
    # Inflate runs out of input while it still holds output for a full buffer.
    "zero_tail.zip": [Entry("zeros.bin", b"\0" * 16454, method=8),
                      Entry("tail.bin", b"\x5a" * 100 + b"\0" * (262144 * 3 + 7), method=8)],
    "lengths.zip": [Entry("short_deflated.bin", b"a" * 1000, method=8, size=2000),
                    Entry("long_deflated.bin", b"b" * 3000, method=8, size=1000,
                          crc=zlib.crc32(b"b" * 1000)),
                    Entry("short_stored.bin", b"c" * 1000, size=2000),
                    Entry("long_stored.bin", b"d" * 3000, size=1000, crc=zlib.crc32(b"d" * 1000))],
    # A stream whose end marker never comes, yet every declared byte comes out, small and over
    # a block; and one whose data are not deflate at all.
    "unterminated.zip": [Entry("open.bin", b"e" * 5000, method=8, raw=unterminated(b"e" * 5000)),
                         Entry("open_large.bin", bytes(range(256)) * 1500, method=8,
                               raw=unterminated(bytes(range(256)) * 1500)),
                         Entry("garbage.bin", b"f" * 5000, method=8, raw=b"\xff" * 64)],
    "empty_deflated.zip": [Entry("empty.bin", b"", method=8, raw=b"",
                                 local_extra=ut_block(1, 1600000000))],
    "windows_names.zip": [Entry("NUL", b"1"), Entry("icons/nul.txt", b"2"),
                          Entry("icons/a.bmp:x", b"3"), Entry("icons/a.", b"4"),
                          Entry("Com1/x.txt", b"5"), Entry("icons/a?.bmp", b"6"),
                          Entry("icons/a.bmp", b"7")],
    "crc.zip": [Entry("stored.txt", b"hello", crc=0x12345678),
                Entry("deflated.txt", b"hello " * 100, method=8, crc=0x12345678),
                Entry("good.txt", b"good")],
}
ZIP64 = [Entry("first.txt", b"zip64 first"), Entry("dir/second.bin", b"\1\2" * 5000, method=8)]
BUILT = {
    "bad_central.zip": lambda: build([Entry("first.txt", b"1"), Entry("second.txt", b"2")],
                                     damage_central=1),
    "zip64.zip": lambda: build(ZIP64, zip64=True),
    "zip64_prefixed.zip": lambda: build(ZIP64, zip64=True, prefix=b"MZ stub " * 100),
    "prefixed.zip": lambda: build(ZIP64, prefix=b"MZ stub " * 100),
    # An end record that promises far more entries than the directory has good records for: room
    # for 60,000, three records and zeros after them.
    "damaged_directory.zip": lambda: build([Entry(f"e{i}.txt", b"x") for i in range(3)],
                                           count=60000, pad_central=60000 * 46),
    # Counts that cannot fit the directory's size, and a record that runs past its end.
    "lying_count.zip": lambda: build([Entry("one.txt", b"1")], zip64=True, count=2147483647),
    "lying_classic_count.zip": lambda: build([Entry("one.txt", b"1")], count=2),
    "record_past_end.zip": lambda: record_past_end(),
    # Many files in one folder, for a folder swapped for a link while they unpack.
    "one_folder.zip": lambda: build([Entry(f"d/f{i:04}.txt", b"%d" % i) for i in range(3000)]),
    "saturated_disks.zip": lambda: build(ZIP64, zip64=True, saturated_disks=True),
    "saturated_disks_classic.zip": lambda: build([Entry("one.txt", b"1")]).replace(
        b"PK\x05\x06\0\0\0\0", b"PK\x05\x06\xff\xff\xff\xff"),
    # Three central records that name one local header, then a file of its own.
    "shared_header.zip": lambda: build([Entry("bomb.bin", b"\0" * 100000, method=8),
                                        Entry("again.bin", b"\0" * 100000, method=8),
                                        Entry("more.bin", b"\0" * 100000, method=8),
                                        Entry("own.txt", b"own")],
                                       shared_offsets={1: 0, 2: 0}),
    # The first entry's data claims the second entry's header as its own.
    "overlapping.zip": lambda: build([Entry("first.txt", b"first"), Entry("second.txt", b"second")],
                                     overlap=0),
    # Streams that libdeflate decodes and zlib refuses, below and above the whole-entry size.
    "lenient.zip": lambda: build(lenient_entries()),
}


def main(directory):
    os.makedirs(directory, exist_ok=True)
    for name in list(FIXTURES) + list(BUILT):
        data = BUILT[name]() if name in BUILT else build(FIXTURES[name])
        with open(os.path.join(directory, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    if sys.argv[1] == "--streams":
        seed_streams(sys.argv[2])
    else:
        main(sys.argv[1])
