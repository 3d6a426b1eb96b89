#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs of it: the program, the data
# it reads, the launcher, the icon at every size, the *.fbi file type and the AppStream metainfo, each
# passing its own validator, and the licence where Debian looks for it.
set -euo pipefail
build_dir=$1
source_dir=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

id=io.github.nirb_editor.nirb
share=$prefix/share
expected=(
    "$prefix/bin/nirb" "$prefix/lib/nirb/libnirb-window.so"
    "$share/nirb/nirb.cfg" "$share/nirb/weapons.cfg" "$share/nirb/land unit.cfg" "$share/nirb/sea unit.cfg" "$share/nirb/air unit.cfg"
    "$share/applications/$id.desktop"
    "$share/metainfo/$id.metainfo.xml"
    "$share/mime/packages/$id.xml"
    "$share/icons/hicolor/scalable/apps/$id.svg"
    "$share/doc/nirb/copyright"
)
for size in 16 32 48 128; do expected+=("$share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for file in "${expected[@]}"; do
    [[ -f "$file" ]] || { echo "not installed: ${file#"$prefix"/}"; exit 1; }
done
[[ -x "$prefix/bin/nirb" ]] || { echo "bin/nirb is not executable"; exit 1; }
# The installed program finds its window part in ../lib/nirb (Qt answers --help there, with no display), and
# checks without loading it.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/nirb" --help | grep -q -- '--check' ||
    { echo "the installed program does not load its window part"; exit 1; }
loaded=$(env LD_DEBUG=libs "$prefix/bin/nirb" --check "$share/nirb/nirb.cfg" 2>&1 >/dev/null || true)
grep -q 'libstdc++' <<<"$loaded" || { echo "LD_DEBUG told nothing of the libraries loaded"; exit 1; }
if grep -q 'libQt6' <<<"$loaded"; then
    echo "nirb --check loads the GUI libraries"; exit 1
fi

desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"

# The file type must make *.fbi files a type of their own, one that the launcher says it opens.
update-mime-database "$share/mime" >/dev/null 2>&1
grep -q '^text/x-fbi:\*\.fbi$' "$share/mime/globs" || { echo "*.fbi is not mapped to text/x-fbi"; exit 1; }
grep -q '^MimeType=.*text/x-fbi;' "$share/applications/$id.desktop" || { echo "the launcher does not open text/x-fbi"; exit 1; }

# The licence: MIT in the metainfo, and a copyright file in Debian's machine-readable format whose paragraphs
# cover every file with a copyright and a licence, the licence text being the one at the root of the tree.
grep -q '<project_license>MIT</project_license>' "$share/metainfo/$id.metainfo.xml" ||
    { echo "the metainfo names no MIT project licence"; exit 1; }
python3 - "$share/doc/nirb/copyright" "$source_dir/LICENSE" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
paragraphs = [p for p in re.split(r"\n\s*\n", text.strip("\n"))]
def fields(paragraph):
    result, name = {}, None
    for line in paragraph.split("\n"):
        if line.startswith((" ", "\t")) and name:
            result[name] += "\n" + line[1:]
        else:
            name, _, value = line.partition(":")
            if not _ or not re.fullmatch(r"[!-9;-~]+", name):
                sys.exit(f"not a field line: {line!r}")
            result[name] = value.strip()
    return result
header, *rest = [fields(p) for p in paragraphs]
if header.get("Format") != "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/":
    sys.exit("the first paragraph does not name the copyright format")
files = [p for p in rest if "Files" in p]
licences = {p["License"].split("\n")[0]: p["License"] for p in rest if "Files" not in p}
if not files or files[0]["Files"] != "*":
    sys.exit("the first Files paragraph does not cover every file")
for p in files:
    if "2026 the NIRB developers" not in p.get("Copyright", "") or p.get("License") != "MIT":
        sys.exit(f"Files: {p['Files']} lacks the copyright of the NIRB developers or the MIT licence")
if not any(p["Files"].split()[0].startswith("resources/") for p in files):
    sys.exit("no paragraph names the pictures")
body = licences.get("MIT", "").split("\n", 1)[-1]
unfolded = re.sub(r"\s+", " ", "\n".join("" if l == "." else l for l in body.split("\n"))).strip()
root = open(sys.argv[2], encoding="utf-8").read()
permission = re.sub(r"\s+", " ", root[root.index("Permission is hereby granted"):]).strip()
if unfolded != permission:
    sys.exit("the MIT licence text differs from LICENSE at the root")
PY

echo "install tree OK"
