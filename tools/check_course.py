#!/usr/bin/env python3
"""Checks Fingerly course files (.CRS) before they are shipped.

Two groups of checks:

* format: what the course analysis of the tutor itself accepts or rejects
  (CR LF lines, the 65520-byte and 254-character limits, the .NUMBER line and
  the declared count, the .INSTR placement, known dot commands, lesson
  headings with their four values, the lesson index, passages the word
  analysis can judge);
* house style: what our own courses promise the student (drill lines of 30
  to 60 characters, one text block and a short instruction text per
  exercise, instructions that quote the lesson's real requirements, drills
  that use only keys already taught, proof-reading copies that hold every
  class of error the word analysis knows).

Usage: tools/check_course.py [--count] FILE.CRS [...]
--count prints the number of exercise lines the analysis finds, to be
declared on the .NUMBER line, whatever the file declares now.
Exit status 0 when every file passes, 1 otherwise.
"""

import difflib
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

FILE_LIMIT = 65520          # one memory block of the text file store
STORED_LINE_LIMIT = 254     # longest line the store can fetch
EXERCISE_LINE_LIMIT = 1985  # 65520 // 33, the student's record block
INDEX_LIMIT = 255           # entries of the lesson index
INDEX_WIDTH = 75            # screen width - 5: widest lesson index window
INSTRUCTION_WIDTH = 78      # inner width of the instructions window
INSTRUCTION_ROWS = 6        # inner rows of that window while the menu is shown
DRILL_MIN, DRILL_MAX = 30, 60
PASSAGE_WIDTH = 70          # fits the "Text to Type" window and the editor
# The word analysis takes at most 9360 words of the two texts it compares: a
# passage typed in full (or corrected) is judged only up to half of that.
ANALYSED_WORDS = 9360
JUDGED_PASSAGE_WORDS = ANALYSED_WORDS // 2
KNOWN_COMMANDS = {"NUMBER", "LESSON", "EXER", "INSTR", "LINES", "PLAINLINES",
                  "CONTINUOUS", "PROOF", "WRONG", "."}
BLOCK_COMMANDS = {"LINES", "PLAINLINES", "CONTINUOUS", "PROOF"}

# Keys taught lesson by lesson in KEYS.CRS; a drill line of lesson n may use
# only the characters of lessons 1 to n.  Lessons past the table may use
# every printable character.
KEYS_PROGRESSION = [
    "asdfjkl; ",
    "ei",
    "ru",
    "ty",
    "gh",
    "ow",
    "qp",
    "c,",
    "vm",
    "bn",
    "x.",
    "z/",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "'-:?!\"",
    "1234567890",
]
CAPITALS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
DIGITS = "1234567890"
DVORAK_PROGRESSION = [
    "aoeuhtns ", "id", "pg", "c.", "r,", "l'", "yf", "mk", "wj", "vq", "bx",
    "z;", CAPITALS, "-/?!:\"", DIGITS,
]
COLEMAK_PROGRESSION = [
    "arstneio ", "dh", "pl", "fu", "wy", "c,", "vm", "gj", "bk", "x.", "q;",
    "z/", CAPITALS, "'-?!:\"", DIGITS,
]
# German QWERTZ: n comes early for the language's sake; z sits where y is
# elsewhere, the umlauts right of the home row, the sharp s on the top row.
DEUTSCH_PROGRESSION = [
    "asdfjklö ", "ei", "ru", "tn", "gh", "ow", "zm", "c,", "vb", "pq", "x.",
    "y-", "äü", CAPITALS + "ÄÖÜ", "ß", "?!:;\"", DIGITS,
]
# French AZERTY: the figures are shifted, the accented letters unshifted on
# the top row, the full stop shifted on the bottom row.
FRANCAIS_PROGRESSION = [
    "qsdfjklm ", "ei", "ru", "ap", "tn", "oz", "gh", "vy", "c,", "b;", "x:",
    "w!", CAPITALS + ".", "éèàùç'-", "êâîôûëï", "?", DIGITS,
]
COURSE_PROGRESSIONS = {"KEYS": KEYS_PROGRESSION, "DVORAK": DVORAK_PROGRESSION,
                       "COLEMAK": COLEMAK_PROGRESSION,
                       "DEUTSCH": DEUTSCH_PROGRESSION,
                       "FRANCAIS": FRANCAIS_PROGRESSION}


@dataclass
class Heading:
    title: str
    values: tuple          # ColumnLimit, RequiredWpm, RequiredAccuracy, Repetitions
    problems: list


@dataclass
class Exercise:
    lesson: int
    number: int
    exer_line: int
    heading: str
    instr_start: int = 0
    blocks: list = field(default_factory=list)   # (command, line number)


@dataclass
class Unit:
    lesson: int
    exercise: int
    line_in_exercise: int
    text_line: int
    kind: str


class Report:
    def __init__(self, name):
        self.name = name
        self.errors = []

    def error(self, line, text):
        where = f"{self.name}:{line}" if line else self.name
        self.errors.append(f"{where}: {text}")


def command_word(line):
    rest = line[1:]
    blank = rest.find(" ")
    return rest if blank < 0 else rest[:blank]


def is_dot(line):
    return line.startswith(".")


def printable(byte, character):
    """Printable ASCII, or a letter of the upper half of code page 437 (the
    accented letters and the sharp s of our German and French courses); the
    box-drawing and other signs there are no text a student types."""
    return 32 <= byte <= 126 or (byte >= 128 and character.isalpha())


def split_lines(data, report):
    """Splits the file as the text store does, after checking line ends."""
    if len(data) > FILE_LIMIT:
        report.error(0, f"file is {len(data)} bytes, more than {FILE_LIMIT}")
    if not data.endswith(b"\r\n"):
        report.error(0, "file does not end with CR LF")
    if data.endswith(b"\r\n\r\n"):
        report.error(0, "file ends with an empty line")
    lone_cr = [m.start() for m in re.finditer(rb"\r(?!\n)", data)]
    lone_lf = [m.start() for m in re.finditer(rb"(?<!\r)\n", data)]
    for name, offsets in (("CR without LF", lone_cr), ("LF without CR", lone_lf)):
        if offsets:
            report.error(0, f"{len(offsets)} times {name}, first at byte "
                         f"{offsets[0]}: lines must end with CR LF")
    text = data.rstrip(b"\r\n\x0c\x1a")
    lines = text.split(b"\r\n")
    decoded = []
    for number, raw in enumerate(lines, 1):
        line = raw.decode("cp437")
        bad = [b for b, c in zip(raw, line) if not printable(b, c)]
        if bad:
            report.error(number, "characters neither printable ASCII nor "
                         "letters of code page 437, codes "
                         + ", ".join(str(b) for b in sorted(set(bad))))
        decoded.append(line)
        if len(raw) > STORED_LINE_LIMIT:
            report.error(number, f"line of {len(raw)} characters, more than "
                         f"{STORED_LINE_LIMIT}: the store reads it as absent")
    return decoded


def parse_heading(lines, index):
    """Joins and parses the heading of the LESSON line lines[index]."""
    text = lines[index][len(".LESSON"):]
    if text.endswith("\\"):
        text = text[:-1].rstrip() + " "
    for following in lines[index + 1:]:
        part = following.strip("".join(chr(c) for c in range(33)))
        if part == "" or part.startswith("."):
            break
        if not part.endswith("\\"):
            text += part + " "
            break
        text += part[:-1].rstrip() + " "
    problems = []
    equals = text.find("=")
    if equals < 0:
        return Heading(text.strip(), (79, 20, 50, 1),
                       ["heading has no '=' and no requirements"])
    rest = text[equals + 1:]
    fields, position = [], 0
    for _ in range(4):
        blank = rest.find(" ", position)
        end = len(rest) if blank < 0 else blank
        fields.append(rest[position:end])
        position = end + 1
    if rest[position:].strip() if position <= len(rest) else "":
        problems.append(f"text after the fourth value: {rest[position:]!r}")

    def number(field_text):
        return int(field_text) if re.fullmatch(r"[+-]?\d+", field_text) else None

    raw = [number(f) for f in fields]
    for name, value in zip(("column limit", "speed", "accuracy", "repetitions"),
                           raw):
        if value is None:
            problems.append(f"{name} field is empty or not a whole number")
    column, wpm, accuracy, repetitions = (v if v is not None else 0 for v in raw)
    normalised = ((column & 0xFF) if 0 < (column & 0xFF) <= 79 else 79,
                  wpm if 0 <= wpm <= 100 else 20,
                  accuracy if 0 <= accuracy <= 100 else 50,
                  repetitions if 1 <= repetitions <= 100 else 1)
    if None not in raw and tuple(raw) != normalised:
        problems.append(f"values {tuple(raw)} are replaced by {normalised}")
    return Heading(text[:equals].strip(), normalised, problems)


def analyse(lines, report, counting=False):
    """The course analysis: returns (units, exercises, headings by lesson).

    When counting, the declared number is ignored and the scan takes up to
    the largest number of exercise lines a course may hold."""
    units, exercises, headings = [], [], {}
    if not lines or not is_dot(lines[0]):
        report.error(1, "First Exercise Line is not a dot command")
        return units, exercises, headings
    number_text = lines[0][len(".NUMBER") + 1:].split(" ")[0] \
        if command_word(lines[0]) == "NUMBER" else ""
    if not re.fullmatch(r"[+-]?\d+", number_text):
        report.error(1, ".NUMBER command missing OR Incorrect number of exercises")
        return units, exercises, headings
    declared = EXERCISE_LINE_LIMIT if counting else int(number_text)
    if not 0 < declared <= EXERCISE_LINE_LIMIT:
        report.error(1, f"declared count {declared} outside 1 to "
                     f"{EXERCISE_LINE_LIMIT}")
        return units, exercises, headings

    lesson = exercise = line_in_exercise = 0
    exer_line = two_dots = 0
    current = None
    position = 1                     # 0-based index of line 2

    def append(text_line, kind):
        nonlocal line_in_exercise
        line_in_exercise += 1
        if len(units) >= declared:
            report.error(text_line, "Too many exercise lines in course")
            return False
        units.append(Unit(lesson, exercise, line_in_exercise, text_line, kind))
        return True

    while True:
        index = next((i for i in range(position, len(lines))
                      if is_dot(lines[i])), None)
        if index is None:
            break
        number = index + 1
        word = command_word(lines[index])
        position = index + 1
        if word == "INSTR":
            if number - two_dots - 1 != exer_line or current is None:
                report.error(number, "Instructions must only follow .EXER commands")
                return units, exercises, headings
            current.instr_start = number + 1
            two_dots = 0
        elif word in ("CONTINUOUS", "PROOF"):
            if current is not None:
                current.blocks.append((word, number))
            if not append(number + 1, word):
                return units, exercises, headings
        elif word == "WRONG":
            pass
        elif word == "EXER":
            exercise += 1
            line_in_exercise = 0
            two_dots = 0
            exer_line = number
            current = Exercise(lesson, exercise, number,
                               lines[index][5:].strip())
            exercises.append(current)
        elif word in ("LINES", "PLAINLINES"):
            if current is not None:
                current.blocks.append((word, number))
            j = index + 1
            while j < len(lines) and lines[j] != "" and not is_dot(lines[j]):
                if not append(j + 1, word):
                    return units, exercises, headings
                j += 1
            position = j
        elif word == "LESSON":
            lesson += 1
            exercise = 0
            headings[lesson] = (number, parse_heading(lines, index))
        elif word == ".":
            two_dots += 1
        else:
            report.error(number, f"Unrecognised dot command in course: {word!r}")
            return units, exercises, headings
    if len(units) != declared and not counting:
        report.error(1, "No of Exercise Lines stored in course file different "
                     f"from Analysis: declared {declared}, found {len(units)}")
    return units, exercises, headings


def check_limits(units, headings, report):
    if units and max(u.lesson for u in units) > 255:
        report.error(0, "more than 255 lessons")
    for u in units:
        if u.exercise > 255 or u.line_in_exercise > 255:
            report.error(u.text_line, "exercise or line number above 255")
        if u.lesson == 0 or u.exercise == 0:
            report.error(u.text_line, "exercise line before the first "
                         ".LESSON or .EXER")
    for number, heading in headings.values():
        for problem in heading.problems:
            report.error(number, problem)


def check_lesson_index(lines, report):
    lesson = exercise = entries = 0
    for number, line in enumerate(lines, 1):
        if not line.startswith(".") or line[1:5] not in ("LESS", "EXER"):
            continue
        if line[1:5] == "LESS":
            lesson, exercise, width = lesson + 1, 0, 6
            text = line[7:]
        else:
            exercise, width = exercise + 1, 8
            text = line[5:]
        text = text.strip().split("=")[0]
        entry = f"{lesson}.{exercise}".ljust(width) + text
        entries += 1
        if not text.strip():
            report.error(number, "lesson or exercise without a heading")
        if len(entry) > INDEX_WIDTH:
            report.error(number, f"lesson index entry of {len(entry)} "
                         f"characters, wider than {INDEX_WIDTH}")
    if entries > INDEX_LIMIT:
        report.error(0, f"{entries} lesson index entries, more than {INDEX_LIMIT}")


def passage_lines(lines, start):
    """Lines from 1-based start up to the next dot line: (lines, next index)."""
    j = start - 1
    body = []
    while j < len(lines) and not is_dot(lines[j]):
        body.append(lines[j])
        j += 1
    return body, j


def check_text_line(number, text, report, what):
    if text != text.strip(" "):
        report.error(number, f"{what} has leading or trailing blanks")
    if "  " in text and what == "drill line":
        report.error(number, "drill line holds two blanks in a row")


def check_instructions(lines, ex, values, report):
    _, wpm, accuracy, repetitions = values
    if ex.instr_start == 0:
        report.error(ex.exer_line, "exercise without instructions")
        return
    if not ex.blocks:
        return
    instructions = lines[ex.instr_start - 1:ex.blocks[0][1] - 1]
    if not instructions or not any(line.strip() for line in instructions):
        report.error(ex.exer_line, "empty instruction text")
        return
    if len(instructions) > INSTRUCTION_ROWS:
        report.error(ex.instr_start, f"{len(instructions)} instruction lines, "
                     f"more than {INSTRUCTION_ROWS}")
    if instructions[-1] == "":
        report.error(ex.blocks[0][1] - 1, "instructions end with an empty line")
    for offset, line in enumerate(instructions):
        if len(line) > INSTRUCTION_WIDTH:
            report.error(ex.instr_start + offset, f"instruction line of "
                         f"{len(line)} characters, wider than {INSTRUCTION_WIDTH}")
    text = " ".join(instructions)
    kind = ex.blocks[0][0]
    # Our courses are written in English, German and French.
    quoted_times = [int(n) for n in re.findall(r"(\d+)[ -](?:times|[Mm]al|fois)\b", text)]
    if re.search(r"\b(?:once|einmal|une fois)\b", text):
        quoted_times.append(1)
    quoted_wpm = [int(n) for n in re.findall(r"(\d+) WPM", text)]
    quoted_accuracy = [int(n) for n in re.findall(r"(\d+) ?%", text)]
    where = ex.instr_start
    if any(n != repetitions for n in quoted_times):
        report.error(where, f"instructions quote {quoted_times} repetitions, "
                     f"the lesson asks {repetitions}")
    if any(n != wpm for n in quoted_wpm):
        report.error(where, f"instructions quote {quoted_wpm} WPM, the lesson "
                     f"asks {wpm}")
    if any(n != accuracy for n in quoted_accuracy):
        report.error(where, f"instructions quote {quoted_accuracy}%, the "
                     f"lesson asks {accuracy}%")
    if kind in ("LINES", "PLAINLINES") and not quoted_times:
        report.error(where, "instructions do not say how many times")
    if wpm > 0 and not quoted_wpm:
        report.error(where, "instructions do not give the speed")
    if accuracy > 0 and not quoted_accuracy:
        report.error(where, "instructions do not give the accuracy")


def check_exercises(lines, exercises, headings, report):
    for ex in exercises:
        if ex.lesson not in headings:
            report.error(ex.exer_line, "exercise before the first lesson")
            continue
        values = headings[ex.lesson][1].values
        if len(ex.blocks) != 1:
            report.error(ex.exer_line, f"exercise with {len(ex.blocks)} text "
                         "blocks; we write exactly one per exercise")
        check_instructions(lines, ex, values, report)


def check_material(lines, units, report, progression):
    """Drill lines, passages and lines that nothing reads."""
    covered = set()
    for number, line in enumerate(lines, 1):
        if is_dot(line):
            covered.add(number)
    for u in units:
        if u.kind in ("LINES", "PLAINLINES"):
            text = lines[u.text_line - 1]
            covered.add(u.text_line)
            check_text_line(u.text_line, text, report, "drill line")
            if not DRILL_MIN <= len(text) <= DRILL_MAX:
                report.error(u.text_line, f"drill line of {len(text)} "
                             f"characters, not {DRILL_MIN} to {DRILL_MAX}")
            if u.lesson <= len(progression):
                allowed = set("".join(progression[:u.lesson]))
                extra = sorted(set(text) - allowed)
                if extra:
                    report.error(u.text_line, "drill uses keys not yet taught: "
                                 + "".join(extra))
        else:
            body, end = passage_lines(lines, u.text_line)
            covered.update(range(u.text_line, end + 1))
            check_passage(u.text_line, body, report)
            if u.kind != "PROOF":
                check_passage_size(u.text_line, body, None, report)
            if u.kind == "PROOF":
                if end >= len(lines) or command_word(lines[end]) != "WRONG":
                    report.error(u.text_line - 1, "PROOF not followed by WRONG")
                    continue
                wrong, wrong_end = passage_lines(lines, end + 2)
                covered.update(range(end + 2, wrong_end + 1))
                check_passage(end + 2, wrong, report, wrong=True)
                check_passage_size(u.text_line, body, wrong, report)
                check_proof(u.text_line, body, wrong, report)
    for number, line in enumerate(lines, 1):
        if command_word(line) == "WRONG" and is_dot(line):
            previous = [i for i in range(number - 1, 0, -1) if is_dot(lines[i - 1])]
            if not previous or command_word(lines[previous[0] - 1]) != "PROOF":
                report.error(number, "WRONG without a PROOF before it")
    return covered


def passage_words(body):
    """Words as the word analysis counts them: runs between blanks."""
    return sum(len([w for w in line.replace("\0", " ").split(" ") if w]) for line in body)


def check_passage_size(start, body, wrong, report):
    """A passage a run could not be judged on: refused by the word analysis."""
    words = passage_words(body)
    if words > JUDGED_PASSAGE_WORDS:
        report.error(start, f"passage of {words} words: a run over "
                     f"{JUDGED_PASSAGE_WORDS} words cannot be judged")
    elif wrong is not None and words + passage_words(wrong) > ANALYSED_WORDS:
        report.error(start, f"passage and WRONG copy of {words + passage_words(wrong)} "
                     f"words together: over {ANALYSED_WORDS} the copy cannot be judged")


def check_passage(start, body, report, wrong=False):
    if not body:
        report.error(start, "empty passage")
    for offset, line in enumerate(body):
        number = start + offset
        if line == "":
            report.error(number, "empty line inside a passage")
        if len(line) > PASSAGE_WIDTH:
            report.error(number, f"passage line of {len(line)} characters, "
                         f"wider than {PASSAGE_WIDTH}")
        if line != line.rstrip(" ") or line != line.lstrip(" "):
            report.error(number, "passage line with leading or trailing blanks")
        if "  " in line and not wrong:
            report.error(number, "passage line holds two blanks in a row")


def similar(a, b):
    """One letter changed, added, dropped, or two neighbours swapped."""
    if a == b or abs(len(a) - len(b)) > 1:
        return False
    if len(a) == len(b):
        diffs = [i for i in range(len(a)) if a[i] != b[i]]
        return len(diffs) == 1 or (len(diffs) == 2 and diffs[1] == diffs[0] + 1
                                   and a[diffs[0]] == b[diffs[1]]
                                   and a[diffs[1]] == b[diffs[0]])
    short, long_ = sorted((a, b), key=len)
    return any(long_[:i] + long_[i + 1:] == short for i in range(len(long_)))


def classify_proof(source, wrong):
    """Classes of the differences between the two passages (a word diff)."""
    classes = []
    src_words = " ".join(source).split()
    bad_words = " ".join(wrong).split()
    for line in wrong:
        classes += ["spacing"] * len(re.findall(r"\S  +\S", line))
    matcher = difflib.SequenceMatcher(a=src_words, b=bad_words, autojunk=False)
    opcodes = matcher.get_opcodes()
    skip = set()
    # Two swapped words show as one word dropped before a matching word and
    # inserted after it (or the other way round).
    for k in range(len(opcodes) - 2):
        first, middle, last = opcodes[k:k + 3]
        if middle[0] != "equal" or middle[2] - middle[1] != 1:
            continue
        dropped = {"delete": src_words, "insert": bad_words}
        if {first[0], last[0]} == {"delete", "insert"}:
            a = dropped[first[0]][first[1 if first[0] == "delete" else 3]:
                                  first[2 if first[0] == "delete" else 4]]
            b = dropped[last[0]][last[1 if last[0] == "delete" else 3]:
                                 last[2 if last[0] == "delete" else 4]]
            if len(a) == 1 and a == b:
                classes.append("transposed")
                skip.update((k, k + 2))
    for k, (tag, i1, i2, j1, j2) in enumerate(opcodes):
        a, b = src_words[i1:i2], bad_words[j1:j2]
        if tag == "equal" or k in skip:
            continue
        if tag == "delete" and len(a) == 1:
            classes.append("missing")
        elif tag == "insert" and len(b) == 1:
            classes.append("extra")
        elif tag == "replace" and len(a) == 1 and len(b) == 1 and similar(a[0], b[0]):
            classes.append("spelling")
        elif tag == "replace" and len(a) == 2 and len(b) == 1 and "".join(a) == b[0]:
            classes.append("joined")
        elif tag == "replace" and len(a) == 1 and len(b) == 2 and a[0] == "".join(b):
            classes.append("split")
        elif tag == "replace" and len(a) == 2 and a == b[::-1]:
            classes.append("transposed")
        else:
            classes.append(f"unclear ({' '.join(a)!r} -> {' '.join(b)!r})")
    return classes, matcher


REQUIRED_CLASSES = ("spelling", "transposed", "missing", "extra", "joined",
                    "split", "spacing")


def check_proof(start, source, wrong, report):
    if len(source) != len(wrong):
        report.error(start, "the WRONG copy has a different number of lines")
    classes, _ = classify_proof(source, wrong)
    for needed in REQUIRED_CLASSES:
        if needed not in classes:
            report.error(start, f"proof-reading copy has no {needed} error")
    for found in classes:
        if found.startswith("unclear"):
            report.error(start, f"proof-reading difference of no single class: "
                         f"{found}")


def check_file(path, counting=False):
    report = Report(path.name)
    data = path.read_bytes()
    lines = split_lines(data, report)
    units, exercises, headings = analyse(lines, report, counting)
    if counting:
        print(f"{path.name}: {len(units)} exercise lines")
        return not report.errors
    if report.errors:
        for message in report.errors:
            print("  ERROR " + message)
        return False
    check_limits(units, headings, report)
    check_lesson_index(lines, report)
    check_exercises(lines, exercises, headings, report)
    progression = COURSE_PROGRESSIONS.get(path.stem.upper(), [])
    covered = check_material(lines, units, report, progression)
    instruction_lines = set()
    for ex in exercises:
        if ex.instr_start and ex.blocks:
            instruction_lines.update(range(ex.instr_start, ex.blocks[0][1]))
    for number, line in enumerate(lines, 1):
        if number not in covered and number not in instruction_lines:
            report.error(number, "line that nothing reads"
                         + (" (empty line)" if line == "" else f": {line!r}"))
    kinds = {}
    for u in units:
        kinds[u.kind] = kinds.get(u.kind, 0) + 1
    print(f"{path.name}: {len(data)} bytes, {len(lines)} lines, "
          f"{len(headings)} lessons, {len(exercises)} exercises, "
          f"{len(units)} exercise lines {kinds}")
    for lesson, (number, heading) in sorted(headings.items()):
        print(f"  lesson {lesson:2}: {heading.title[:50]:50} "
              f"col/wpm/acc/rep {heading.values}")
    for message in report.errors:
        print("  ERROR " + message)
    return not report.errors


def main(argv):
    counting = "--count" in argv[1:]
    names = [a for a in argv[1:] if a != "--count"]
    if not names:
        print(__doc__.strip().split("\n\n")[-1])
        return 2
    results = [check_file(Path(name), counting) for name in names]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
