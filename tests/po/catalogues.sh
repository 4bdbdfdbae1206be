#!/usr/bin/env bash
# The catalogues of po/, one for each language of po/LINGUAS:
#   - msgfmt --check: each compiles, its header names its language and plural forms, and every
#     translation has the placeholders of its sentence (%1$s, %2$d ...), with no newline lost or added;
#   - msgcmp: each translates every sentence of the template po/olvendra.pot, none left out, untranslated
#     or fuzzy (a sentence said in English in the middle of German words is a fault);
#   - every translators' comment in the sources reaches the template: xgettext takes a "TRANSLATORS:"
#     comment only from the line just above its sentence's _(, so one that a reflow moved away is lost.
# usage: catalogues.sh SOURCE-FOLDER
set -u
source_dir=$1
po=$source_dir/po
fail() { echo "FAIL: $*"; exit 1; }
for tool in msgfmt msgcmp python3; do
    command -v $tool >/dev/null || fail "$tool is missing (bash scripts/deps.sh test installs it)"
done
[[ -s $po/olvendra.pot ]] || fail "po/olvendra.pot is missing (the build makes it)"

languages=$(grep -v '^#' "$po/LINGUAS")
[[ -n $languages ]] || fail "po/LINGUAS names no language"
for language in $languages; do
    [[ -f $po/$language.po ]] || fail "po/LINGUAS names $language, but po/$language.po is missing"
    msgfmt --check --statistics -o /dev/null "$po/$language.po" 2>&1 | sed "s/^/$language: /"
    ((PIPESTATUS[0] == 0)) || fail "po/$language.po does not pass msgfmt --check"
    grep -q "^\"Language: $language\\\\n\"$" "$po/$language.po" || fail "po/$language.po names another language"
    msgcmp "$po/$language.po" "$po/olvendra.pot" 2>&1 | head -n 20
    ((PIPESTATUS[0] == 0)) ||
        fail "po/$language.po does not translate every sentence (cmake --build build --target olv_update_po merges new ones)"
done

python3 - "$source_dir" <<'PY' || fail "a translators' comment does not reach po/olvendra.pot"
import pathlib, re, sys
root = pathlib.Path(sys.argv[1])
template = (root / "po/olvendra.pot").read_text(encoding="utf-8")
extracted = " ".join(line[3:] for line in template.splitlines() if line.startswith("#. "))
extracted = re.sub(r"\s+", " ", extracted)
lost = []
for folder in ("app", "match", "ui", "web"):
    for path in sorted((root / folder).rglob("*.cpp")):
        lines = path.read_text(encoding="utf-8").splitlines()
        i = 0
        while i < len(lines):
            if lines[i].strip().startswith("// TRANSLATORS:"):
                start = i
                block = []
                while i < len(lines) and lines[i].strip().startswith("//"):
                    block.append(lines[i].strip()[3:])
                    i += 1
                if re.sub(r"\s+", " ", " ".join(block)) not in extracted:
                    lost.append(f"{path.relative_to(root)}:{start + 1}: {block[0][:70]}")
            else:
                i += 1
for line in lost:
    print(line)
sys.exit(1 if lost else 0)
PY
echo "PASS"
