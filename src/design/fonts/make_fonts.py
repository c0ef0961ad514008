#!/usr/bin/python3
"""Builds the program's font files from pinned npm packages.

Each package ships one .woff2 per weight, style and unicode subset, with name tables
that make every weight a family of its own. For every pinned family and weight this
merges the subsets into one font, gives it the family name and the weight's style
name, and writes "<base>-<weight>.ttf" into the output folder. Downloaded packages
are checked against their pinned sha512 and kept in a cache folder, so the registry
is asked only once. Nothing here stops the build: a family that cannot be fetched or
converted is left out and the program falls back to the system's sans-serif.

usage: make_fonts.py <fonts.json> <cache folder> <output folder> <stamp file>
"""
import base64
import hashlib
import io
import json
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile

STYLE = {400: "Regular", 500: "Medium", 600: "SemiBold", 700: "Bold"}


def log(message):
    print("fonts: " + message, flush=True)


def integrity_ok(path, integrity):
    algo, _, expected = integrity.partition("-")
    if algo != "sha512":
        return False
    with open(path, "rb") as f:
        digest = hashlib.sha512(f.read()).digest()
    return base64.b64encode(digest).decode() == expected


class Unreachable(Exception):
    """The registry did not answer; the other packages are not asked for."""


def fetch(pin, cache):
    name = "%s-%s.tgz" % (pin["package"].replace("@", "").replace("/", "-"), pin["version"])
    path = os.path.join(cache, name)
    if os.path.exists(path) and integrity_ok(path, pin["integrity"]):
        return path
    npm = shutil.which("npm")
    if not npm:
        log("npm not found; %s left out" % pin["family"])
        return None
    with tempfile.TemporaryDirectory(dir=cache) as tmp:
        wanted = "%s@%s" % (pin["package"], pin["version"])
        try:
            # An argument list, no shell; packing runs no package scripts.
            done = subprocess.run([npm, "pack", wanted, "--ignore-scripts", "--silent", "--pack-destination", tmp,
                                   "--fetch-retries=1", "--fetch-timeout=30000"],
                                  cwd=tmp, capture_output=True, text=True, timeout=120)
        except (OSError, subprocess.TimeoutExpired) as e:
            raise Unreachable("could not fetch %s: %s" % (wanted, e))
        packed = [f for f in os.listdir(tmp) if f.endswith(".tgz")]
        if done.returncode != 0 or len(packed) != 1:
            raise Unreachable("could not fetch %s: %s" % (wanted, (done.stderr or "").strip()[:300]))
        candidate = os.path.join(tmp, packed[0])
        if not integrity_ok(candidate, pin["integrity"]):
            log("%s does not match its pinned checksum; left out" % wanted)
            return None
        os.replace(candidate, path)
    return path


def read_members(tgz, wanted):
    """The bytes of the wanted members, read without extracting anything to disk."""
    out = {}
    with tarfile.open(tgz, "r:gz") as tar:
        for member in tar.getmembers():
            if member.isfile() and member.name in wanted:
                out[member.name] = tar.extractfile(member).read()
    return out


def set_names(font, family, weight):
    style = STYLE[weight]
    full = family if style == "Regular" else "%s %s" % (family, style)
    postscript = "%s-%s" % (family.replace(" ", ""), style)
    table = font["name"]
    for record in list(table.names):
        if record.nameID in (1, 2, 3, 4, 6, 16, 17, 21, 22):
            table.removeNames(nameID=record.nameID)
    for name_id, value in ((1, family), (2, style), (3, postscript), (4, full), (6, postscript), (16, family),
                           (17, style)):
        table.setName(value, name_id, 3, 1, 0x409)
    os2 = font["OS/2"]
    os2.usWeightClass = weight
    selection = os2.fsSelection & ~((1 << 0) | (1 << 5) | (1 << 6))
    if weight == 700:
        selection |= 1 << 5
    elif weight == 400:
        selection |= 1 << 6
    os2.fsSelection = selection
    head = font["head"]
    head.macStyle = (head.macStyle & ~0b11) | (1 if weight == 700 else 0)
    if "CFF " in font:
        cff = font["CFF "].cff
        top = cff.topDictIndex[0]
        cff.fontNames = [postscript]
        top.FamilyName = family
        top.FullName = full
        if hasattr(top, "Weight"):
            top.Weight = style


DIGITS = [ord(c) for c in "0123456789"]


def tabular_figures(font):
    """Makes the font's digits tabular (all one advance), as its "tnum" feature draws
    them: the digits are mapped to the feature's glyphs where the font has it; digits
    that still differ in width (a font without the feature) are set in cells as wide as
    the widest digit, each centred in its cell. Returns whether the digits are tabular."""
    cmap = font.getBestCmap()
    if any(c not in cmap for c in DIGITS):
        return False
    swap = {}
    if "GSUB" in font:
        table = font["GSUB"].table
        for record in table.FeatureList.FeatureRecord:
            if record.FeatureTag != "tnum":
                continue
            for index in record.Feature.LookupListIndex:
                lookup = table.LookupList.Lookup[index]
                for sub in lookup.SubTable:
                    if lookup.LookupType == 7:
                        sub = sub.ExtSubTable
                    mapping = getattr(sub, "mapping", None)
                    if mapping:
                        for glyph, tabular in mapping.items():
                            swap.setdefault(glyph, tabular)
    for table in font["cmap"].tables:
        if not table.isUnicode():
            continue
        for c in DIGITS:
            glyph = table.cmap.get(c)
            if glyph in swap:
                table.cmap[c] = swap[glyph]
    cmap = font.getBestCmap()
    metrics = font["hmtx"].metrics
    names = [cmap[c] for c in DIGITS]
    widest = max(metrics[n][0] for n in names)
    if all(metrics[n][0] == widest for n in names):
        return True
    if "glyf" not in font:
        return False
    glyf = font["glyf"]
    for name in set(names):
        advance, lsb = metrics[name]
        shift = (widest - advance) // 2
        glyph = glyf[name]
        if shift and glyph.numberOfContours > 0:
            glyph.coordinates.translate((shift, 0))
            glyph.recalcBounds(glyf)
        elif shift and glyph.isComposite():
            for component in glyph.components:
                component.x += shift
            glyph.recalcBounds(glyf)
        metrics[name] = (widest, lsb + shift)
    return True


def convert(pin, tgz, subsets, weights, out_dir):
    from fontTools.merge import Merger
    from fontTools.ttLib import TTFont

    names = {}
    for weight in weights:
        for subset in subsets:
            names["package/files/%s-%s-%d-normal.woff2" % (pin["prefix"], subset, weight)] = (weight, subset)
    blobs = read_members(tgz, set(names) | {"package/LICENSE"})
    written = 0
    for weight in weights:
        parts = []
        for subset in subsets:
            key = "package/files/%s-%s-%d-normal.woff2" % (pin["prefix"], subset, weight)
            if key in blobs:
                font = TTFont(io.BytesIO(blobs[key]))
                font.flavor = None
                plain = io.BytesIO()
                font.save(plain)
                plain.seek(0)
                parts.append(plain)
        if not parts:
            log("%s has no weight %d" % (pin["family"], weight))
            continue
        try:
            merged = Merger().merge(parts) if len(parts) > 1 else TTFont(parts[0])
        except Exception as e:  # a merge that fails keeps the basic Latin subset alone
            log("%s %d: subsets not merged (%s); using the first" % (pin["family"], weight, e))
            parts[0].seek(0)
            merged = TTFont(parts[0])
        merged.flavor = None
        if pin.get("figures"):
            # A twin family with tabular digits, for figures that must not move as
            # they change (codes, countdowns): the letters stay the family's own.
            plain = io.BytesIO()
            merged.save(plain)
            plain.seek(0)
            twin = TTFont(plain)
            if tabular_figures(twin):
                set_names(twin, pin["family"] + " Figures", weight)
                target = os.path.join(out_dir, "%sFigures-%d.ttf" % (pin["base"], weight))
                twin.save(target + ".part")
                os.replace(target + ".part", target)
                written += 1
            else:
                log("%s %d: no tabular figures" % (pin["family"], weight))
        set_names(merged, pin["family"], weight)
        target = os.path.join(out_dir, "%s-%d.ttf" % (pin["base"], weight))
        merged.save(target + ".part")
        os.replace(target + ".part", target)
        written += 1
    if "package/LICENSE" in blobs:
        with open(os.path.join(out_dir, "%s-LICENSE.txt" % pin["base"]), "wb") as f:
            f.write(blobs["package/LICENSE"])
    return written


def main():
    pins_path, cache, out_dir, stamp = sys.argv[1:5]
    with open(pins_path) as f:
        pins = json.load(f)
    os.makedirs(cache, exist_ok=True)
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    missing = []
    reachable = True
    for pin in pins["fonts"]:
        try:
            tgz = fetch(pin, cache) if reachable else None
            count = convert(pin, tgz, pins["subsets"], pins["weights"], out_dir) if tgz else 0
        except Unreachable as e:
            log(str(e))
            reachable = False
            count = 0
        except Exception as e:
            log("%s left out: %s" % (pin["family"], e))
            count = 0
        total += count
        if count == 0:
            missing.append(pin["family"])
    with open(stamp, "w") as f:
        f.write("files %d\nmissing %s\n" % (total, ", ".join(missing)))
    if missing:
        log("missing %s; the program uses the system sans-serif for them. "
            "Delete %s to try again." % (", ".join(missing), stamp))
    log("%d font files in %s" % (total, out_dir))
    return 0


if __name__ == "__main__":
    sys.exit(main())
