#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs of it: the program, the data
# it reads, the launcher, the icon at every size, the *.fbi file type and the AppStream metainfo, each
# passing its own validator.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

id=io.github.nirb_editor.nirb
share=$prefix/share
expected=(
    "$prefix/bin/nirb"
    "$share/nirb/nirb.cfg" "$share/nirb/land unit.cfg" "$share/nirb/sea unit.cfg" "$share/nirb/air unit.cfg"
    "$share/applications/$id.desktop"
    "$share/metainfo/$id.metainfo.xml"
    "$share/mime/packages/$id.xml"
    "$share/icons/hicolor/scalable/apps/$id.svg"
)
for size in 16 32 48 128; do expected+=("$share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for file in "${expected[@]}"; do
    [[ -f "$file" ]] || { echo "not installed: ${file#"$prefix"/}"; exit 1; }
done
[[ -x "$prefix/bin/nirb" ]] || { echo "bin/nirb is not executable"; exit 1; }

desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"

# The file type must make *.fbi files a type of their own, one that the launcher says it opens.
update-mime-database "$share/mime" >/dev/null 2>&1
grep -q '^text/x-fbi:\*\.fbi$' "$share/mime/globs" || { echo "*.fbi is not mapped to text/x-fbi"; exit 1; }
grep -q '^MimeType=.*text/x-fbi;' "$share/applications/$id.desktop" || { echo "the launcher does not open text/x-fbi"; exit 1; }
echo "install tree OK"
