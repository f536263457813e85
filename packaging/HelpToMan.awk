# Turns what `PROGRAM --help` prints into a man page (roff, man macros). The text is read as
# usage lines ("usage: PROGRAM ...", continued by indented lines), then paragraphs, headings
# (a short line of its own ending in ":"), option lines ("  --name ARG   what it does", the
# description continued by lines indented deeper) and indented examples. Nothing depends on
# the wording. Variables: name, summary, source, date, see_also (optional).

# The text with roff's escape character and option hyphens escaped; with `bold`, the options
# in bold. A hyphen inside a word ("real-play") stays a hyphen.
function roff(text, bold,    out, token, before) {
    gsub(/\\/, "\\e", text)
    out = ""
    while (match(text, /-+[A-Za-z0-9][-A-Za-z0-9_]*/)) {
        before = substr(text, 1, RSTART - 1)
        token = substr(text, RSTART, RLENGTH)
        text = substr(text, RSTART + RLENGTH)
        if (before ~ /[A-Za-z0-9_]$/) {
            out = out before token
            continue
        }
        gsub(/-/, "\\-", token)
        if (bold)
            token = "\\fB" token "\\fR"
        out = out before token
    }
    return out text
}

# A line as roff text: one that would start with a control character is protected.
function line(text) {
    if (text ~ /^[.']/)
        text = "\\&" text
    return text
}

function trim(text) {
    sub(/^[ \t]+/, "", text)
    sub(/[ \t]+$/, "", text)
    return text
}

function indentOf(text) {
    match(text, /^[ \t]*/)
    return RLENGTH
}

# An option's name and argument: options in bold, arguments in italics ("-h, --help" too).
function term(text,    count, words, i, out, word, comma) {
    count = split(text, words, /[ \t]+/)
    out = ""
    for (i = 1; i <= count; ++i) {
        word = words[i]
        comma = ""
        if (word ~ /,$/) {
            comma = ","
            word = substr(word, 1, length(word) - 1)
        }
        if (word ~ /^-/)
            word = roff(word, 1)
        else
            word = "\\fI" roff(word, 0) "\\fR"
        out = out (i > 1 ? " " : "") word comma
    }
    return out
}

function section(title) {
    closeExample()
    print ".SH " roff(toupper(title), 0)
    inSection = toupper(title)
    headed = 0
    sectionStarted = 1
    inParagraph = 0
    inOption = 0
}

function needSection(title) {
    if (!inSection)
        section(title)
}

# Options come under the section a heading named, else under one of their own.
function needOptionSection() {
    if (!inSection || (inSection == "DESCRIPTION" && !headed))
        section("options")
}

function closeExample() {
    if (inExample) {
        print ".fi"
        print ".RE"
        inExample = 0
    }
}

function flushSynopsis() {
    if (!inSynopsis)
        return
    inSynopsis = 0
    if (synopsisCount++ > 0)
        print ".br"
    print ".B " roff(name, 0)
    if (trim(synopsis) != "")
        print line(roff(trim(synopsis), 1))
    synopsis = ""
}

BEGIN {
    state = "start"
    print ".TH " roff(toupper(name), 0) " 1 \"" date "\" \"" source "\" \"User Commands\""
    print ".SH NAME"
    print roff(name, 0) " \\- " roff(summary, 0)
}

{
    sub(/\r$/, "")
    text = $0
    gsub(/\t/, "        ", text)
}

state == "start" && trim(text) == "" { next }

state == "start" && tolower(text) ~ /^usage:/ {
    print ".SH SYNOPSIS"
    state = "usage"
}
state == "start" { state = "body" }

state == "usage" {
    if (tolower(text) ~ /^usage:/ || tolower(text) ~ /^[ \t]*or:/) {
        flushSynopsis()
        sub(/^[ \t]*[A-Za-z]+:[ \t]*/, "", text)
        if (index(text, name) == 1)
            text = substr(text, length(name) + 1)
        synopsis = text
        inSynopsis = 1
        next
    }
    if (indentOf(text) > 0 && trim(text) != "" && trim(text) !~ /^-/) {
        synopsis = synopsis " " trim(text)
        next
    }
    flushSynopsis()
    state = "body"
}

state == "body" && trim(text) == "" {
    closeExample()
    inParagraph = 0
    inOption = 0
    next
}

# A heading: a short line of its own, not indented, ending in ":".
state == "body" && text ~ /^[^ ].*:$/ && length(text) <= 40 && !inParagraph {
    title = text
    sub(/:$/, "", title)
    section(title)
    headed = 1
    next
}

# An option: its term runs to the first gap of two blanks; what follows describes it.
state == "body" && trim(text) ~ /^-/ {
    needOptionSection()
    closeExample()
    body = trim(text)
    gap = match(body, /  +/)
    description = ""
    if (gap) {
        description = trim(substr(body, RSTART + RLENGTH))
        body = substr(body, 1, RSTART - 1)
    }
    print ".TP"
    sectionStarted = 0
    print term(body)
    if (description != "")
        print line(roff(description, 0))
    inOption = 1
    optionIndent = indentOf(text)
    inParagraph = 0
    next
}

state == "body" && inOption && indentOf(text) > optionIndent {
    print line(roff(trim(text), 0))
    next
}

# Indented text that belongs to no option: an example, kept as it stands (its lines indented
# as they are from its first).
state == "body" && indentOf(text) > 0 {
    needSection("description")
    if (!inExample) {
        print ".RS"
        print ".nf"
        inExample = 1
        exampleIndent = indentOf(text)
    }
    sectionStarted = 0
    inParagraph = 0
    inOption = 0
    shift = indentOf(text) < exampleIndent ? indentOf(text) : exampleIndent
    sub(/[ \t]+$/, "", text)
    print line(roff(substr(text, shift + 1), 0))
    next
}

# Plain text: a paragraph, or the rest of one that an example interrupted.
state == "body" {
    needSection("description")
    continued = inExample
    closeExample()
    if ((!inParagraph || inOption) && !continued && !sectionStarted)
        print ".PP"
    inParagraph = 1
    inOption = 0
    sectionStarted = 0
    print line(roff(trim(text), 0))
}

END {
    if (state == "usage")
        flushSynopsis()
    closeExample()
    if (see_also != "") {
        print ".SH \"SEE ALSO\""
        print roff(see_also, 0)
    }
}
