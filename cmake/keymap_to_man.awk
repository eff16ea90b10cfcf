# Fills the manual page template with the key map, so that docs/keymap.md stays the one
# source of it.  Reads the template (docs/briskelm.1) as its input; at the line
# `.\" @KEYMAP@` it reads the Markdown file named by -v keymap=FILE and writes it as man(7)
# markup; @VERSION@ becomes -v version=X.  Run with LC_ALL=C: the bytes of UTF-8 text are
# decoded here and written as \[uXXXX] escapes, so the page itself stays ASCII.
#
# The Markdown understood is what a key map needs: headings, paragraphs, bullet and
# numbered lists, fenced code, pipe tables, `code`, **bold**, *emphasis*, [links](url),
# backslash escapes and <br>.  A top-level heading is dropped (the page has its own).
# A table becomes a tagged list (.TP), one entry a row, tagged with the row's first cell:
# that reads at any terminal width, where a wide table with wrapped cells does not, and
# groff's tbl warns about long wrapped cells.  Text is set one sentence a line, no line
# longer than 80 bytes, as mandoc's lint asks.

BEGIN {
    for (i = 1; i < 256; i++) ord[sprintf("%c", i)] = i
    punctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"   # what a backslash may escape
    line_limit = 79
    # ASCII words for the glyphs that the key map shows, where a device lacks them.
    fallback["00B2"] = "superscript 2"; fallback["00BD"] = "1/2"
    fallback["00E9"] = "e-acute";       fallback["00FC"] = "u-umlaut"
    fallback["03B1"] = "alpha";         fallback["20AC"] = "EUR"
    fallback["2190"] = "[left arrow]";  fallback["2302"] = "[house]"
    fallback["2500"] = "[line]";        fallback["2591"] = "[light shade]"
    fallback["263A"] = "[smiley]";      fallback["2665"] = "[heart]"
    fallback["266A"] = "[note]"
}

# ---- inline text -------------------------------------------------------------------

# One byte of text as roff: backslashes escaped, UTF-8 sequences as \[uXXXX].
function roff_text(s,    out, i, n, c, b, need, cp, k) {
    out = ""
    n = length(s)
    for (i = 1; i <= n; i++) {
        c = substr(s, i, 1)
        b = ord[c]
        if (c == "\\") { out = out "\\e"; continue }
        if (b < 128) { out = out c; continue }
        if (b >= 240) { need = 3; cp = b - 240 }
        else if (b >= 224) { need = 2; cp = b - 224 }
        else if (b >= 192) { need = 1; cp = b - 192 }
        else { out = out "\\[uFFFD]"; continue }
        for (k = 1; k <= need && i + k <= n && ord[substr(s, i + k, 1)] >= 128 && ord[substr(s, i + k, 1)] < 192; k++)
            cp = cp * 64 + ord[substr(s, i + k, 1)] - 128
        if (k <= need) { out = out "\\[uFFFD]"; continue }
        i += need
        out = out sprintf("\\[u%04X]", cp)
    }
    return out
}

# Every character above ASCII in the key map, defined once with an ASCII stand-in for the
# output devices that lack its glyph (groff -Tascii has no house glyph, -Tlatin1 no box
# drawing), so that the page reads, and formats without a warning, on each of them.
function define_fallbacks(    line, text, code, seen, word) {
    while ((getline line < keymap) > 0) {
        text = roff_text(line)
        while (match(text, /\\\[u[0-9A-F]+\]/)) {
            code = substr(text, RSTART + 3, RLENGTH - 4)
            text = substr(text, RSTART + RLENGTH)
            if (code in seen) continue
            seen[code] = 1
            word = (code in fallback) ? fallback[code] : "U+" code
            print ".if !c\\[u" code "] .char \\[u" code "] " word
        }
    }
    close(keymap)
}

# Markdown inline markup to roff.  The result may hold newlines (from <br>).
function inline(s,    out, i, n, c, run, j, closing, text, url, rest) {
    out = ""
    n = length(s)
    i = 1
    while (i <= n) {
        c = substr(s, i, 1)
        if (c == "`") {
            run = "`"
            while (substr(s, i + length(run), 1) == "`") run = run "`"
            closing = index(substr(s, i + length(run)), run)
            if (closing > 0) {
                text = substr(s, i + length(run), closing - 1)
                if (text ~ /^ .* $/) text = substr(text, 2, length(text) - 2)
                out = out "\\fB" roff_text(text) "\\fR"
                i += length(run) * 2 + closing - 1
                continue
            }
            out = out roff_text(run)
            i += length(run)
            continue
        }
        if (c == "\\" && i < n && index(punctuation, substr(s, i + 1, 1)) > 0) {
            out = out roff_text(substr(s, i + 1, 1))
            i += 2
            continue
        }
        if (substr(s, i, 2) == "**") {
            closing = index(substr(s, i + 2), "**")
            if (closing > 1) {
                out = out "\\fB" inline(substr(s, i + 2, closing - 1)) "\\fR"
                i += closing + 3
                continue
            }
        }
        if (c == "*" && substr(s, i + 1, 1) ~ /[^ *]/) {
            closing = index(substr(s, i + 1), "*")
            if (closing > 1 && substr(s, i + closing - 1, 1) != " ") {
                out = out "\\fI" inline(substr(s, i + 1, closing - 1)) "\\fR"
                i += closing + 1
                continue
            }
        }
        if (c == "[" && match(substr(s, i), /^\[[^]]*\]\([^)]*\)/)) {
            rest = substr(s, i, RLENGTH)
            text = substr(rest, 2, index(rest, "]") - 2)
            out = out inline(text)
            i += RLENGTH
            continue
        }
        if (c == "<" && match(substr(s, i), /^<[Bb][Rr] *\/?>/)) {
            out = out (in_table ? " " : "\n.br\n")   # tbl cells take no requests
            i += RLENGTH
            continue
        }
        if (c == "<" && match(substr(s, i), /^<[a-z]+:[^ >]*>/)) {
            url = substr(s, i + 1, RLENGTH - 2)
            out = out roff_text(url)
            i += RLENGTH
            continue
        }
        # A UTF-8 sequence goes to roff_text whole.
        j = i + 1
        if (ord[c] >= 192)
            while (j <= n && ord[substr(s, j, 1)] >= 128 && ord[substr(s, j, 1)] < 192) j++
        out = out roff_text(substr(s, i, j - i))
        i = j
    }
    return out
}

# ---- roff lines --------------------------------------------------------------------

# One line of roff text, broken at blanks into lines of at most line_limit bytes; with
# `joined` the pieces are one input line continued by escaped newlines (for a .TP tag).
# A piece that would start with a control character is protected.
function wrap(s, joined,    out, words, n, i, line, piece) {
    n = split(s, words, / +/)
    out = ""
    line = ""
    for (i = 1; i <= n; i++) {
        if (words[i] == "") continue
        if (line != "" && length(line) + 1 + length(words[i]) > line_limit - joined) {
            out = out guard(line) (joined ? " \\\n" : "\n")
            line = words[i]
        } else {
            line = line (line == "" ? "" : " ") words[i]
        }
    }
    if (line == "") return out
    return out guard(line)
}

function guard(line) {
    return line ~ /^[.']/ ? "\\&" line : line
}

# Running text as roff: one sentence a line (roff then spaces sentences itself), each
# wrapped; a <br> is kept as a .br request.
function emit_text(s,    parts, n, i, part) {
    n = split(s, parts, /\n/)
    for (i = 1; i <= n; i++) {
        part = parts[i]
        if (part == ".br") { print ".br"; continue }
        gsub(/[ \t]+/, " ", part)
        sub(/^ /, "", part)
        sub(/ $/, "", part)
        if (part == "") continue
        gsub(/[.!?] [A-Z(]/, "&\n", part)
        gsub(/ \n/, "\n", part)
        emit_sentences(part)
    }
}

function emit_sentences(s,    sentences, n, i) {
    n = split(s, sentences, /\n/)
    for (i = 1; i <= n; i++) {
        if (i < n) {  # the sentence's first letter was split off with it: move it back
            sentences[i + 1] = substr(sentences[i], length(sentences[i])) sentences[i + 1]
            sentences[i] = substr(sentences[i], 1, length(sentences[i]) - 1)
        }
        if (sentences[i] != "") print wrap(sentences[i], 0)
    }
}

# ---- blocks ------------------------------------------------------------------------

# Before a new paragraph-like block: a paragraph break, except right after a heading.
function start_block() {
    if (!after_heading) print ".PP"
    after_heading = 0
}

# The paragraph or list item gathered so far, written out.
function flush_paragraph() {
    if (paragraph == "") return
    if (item_marker == "") start_block()
    else {
        print ".IP " (item_marker ~ /^[-*+]$/ ? "\\(bu 2" : "\"" item_marker "\" 4")
        after_heading = 0
    }
    emit_text(inline(paragraph))
    paragraph = ""
    item_marker = ""
}

function split_row(line, cells,    n, i, c, cell, count) {
    sub(/^[ \t]*\|/, "", line)
    sub(/\|[ \t]*$/, "", line)
    count = 0
    cell = ""
    n = length(line)
    for (i = 1; i <= n; i++) {
        c = substr(line, i, 1)
        if (c == "\\" && substr(line, i + 1, 1) == "|") { cell = cell "|"; i++; continue }
        if (c == "|") { cells[++count] = cell; cell = ""; continue }
        cell = cell c
    }
    cells[++count] = cell
    for (i = 1; i <= count; i++) {
        sub(/^[ \t]+/, "", cells[i])
        sub(/[ \t]+$/, "", cells[i])
    }
    return count
}

# A table as a tagged list: the first cell is the tag; with two columns the second cell is
# the text, with more each further cell is a line of its own, led by its column's heading.
function flush_table(    r, c, cols, first, header, cell, text) {
    if (table_rows == 0) return
    split_row(table_line[1], header)
    first = table_delimiter ? 3 : 1
    for (r = first; r <= table_rows; r++) {
        cols = split_row(table_line[r], cell)
        print ".TP"
        in_table = 1
        print wrap("\\fB" inline(cell[1]) "\\fR", 1)
        for (c = 2; c <= cols; c++) {
            if (cell[c] == "") continue
            text = inline(cell[c])
            if (cols > 2 && table_delimiter && header[c] != "")
                text = "\\fI" inline(header[c]) ":\\fR " text
            if (c > 2) print ".br"
            emit_text(text)
        }
        in_table = 0
    }
    after_heading = 0
    table_rows = 0
    table_delimiter = 0
}

function heading(level, title) {
    if (level == 1) return
    if (level == 2) {
        print ".SS \"" inline(title) "\""
        after_heading = 1
        return
    }
    start_block()
    emit_text("\\fB" inline(title) "\\fR")
    print ".br"
}

function keymap_line(line,    level) {
    if (in_fence) {
        if (line ~ /^[ \t]*```/) { print ".EE"; print ".RE"; in_fence = 0; return }
        print guard(roff_text(line))
        return
    }
    if (in_comment) {
        if (line ~ /-->/) in_comment = 0
        return
    }
    if (line ~ /^[ \t]*\|/) {
        flush_paragraph()
        table_line[++table_rows] = line
        if (table_rows == 2 && line ~ /^[ \t|:-]+$/) table_delimiter = 1
        return
    }
    flush_table()
    if (line ~ /^[ \t]*<!--/) {
        flush_paragraph()
        if (line !~ /-->/) in_comment = 1
        return
    }
    if (line ~ /^[ \t]*$/) { flush_paragraph(); return }
    if (line ~ /^[ \t]*```/) {
        flush_paragraph()
        start_block()
        print ".RS 4"
        print ".EX"
        in_fence = 1
        return
    }
    if (line ~ /^#+[ \t]/) {
        flush_paragraph()
        level = index(line, " ") - 1
        sub(/^#+[ \t]+/, "", line)
        sub(/[ \t]+#*$/, "", line)
        heading(level, line)
        return
    }
    if (line ~ /^(---+|\*\*\*+)[ \t]*$/) { flush_paragraph(); return }
    if (line ~ /^[ \t]*([-*+]|[0-9]+[.)])[ \t]/) {
        flush_paragraph()
        item_marker = line
        sub(/^[ \t]*/, "", item_marker)
        sub(/[ \t].*$/, "", item_marker)
        sub(/^[ \t]*([-*+]|[0-9]+[.)])[ \t]+/, "", line)
        paragraph = line
        return
    }
    sub(/^[ \t]*>[ \t]?/, "", line)
    paragraph = paragraph (paragraph == "" ? "" : " ") line
}

function write_keymap(    line, status, any) {
    define_fallbacks()
    after_heading = 1   # the template's .SH KEYS stands right before
    any = 0
    while ((status = (getline line < keymap)) > 0) {
        sub(/\r$/, "", line)
        keymap_line(line)
        any = 1
    }
    flush_table()
    flush_paragraph()
    if (in_fence) { print ".EE"; print ".RE" }
    if (status < 0 || !any) {
        print "The key map was not available when this page was made; see the README."
    }
    close(keymap)
}

# ---- the template ------------------------------------------------------------------

/^\.\\" @KEYMAP@$/ { write_keymap(); next }
{
    gsub(/@VERSION@/, version)
    print
}
