# SPDX-License-Identifier: GPL-3.0-or-later
# Turns bench/run's "name median" lines into a Markdown table of cases, medians, what each
# is measured against and the target. Times are in milliseconds, memory in kilobytes.

{ value[$1] = $2 }

function has(name) { return name in value }

function time(ms) {
    if (ms >= 100) return sprintf("%.0f ms", ms)
    if (ms >= 1) return sprintf("%.2f ms", ms)
    if (ms >= 0.001) return sprintf("%.1f µs", ms * 1e3)
    return sprintf("%.0f ns", ms * 1e6)
}

# One row: the case, its median, the reference and the ratio to it, the target and whether
# it is met ("" when there is no target).
function row(label, shown, reference, ratio, target, met) {
    printf "| %s | %s | %s | %s | %s | %s |\n", label, shown, reference, ratio, target, met
}

function verdict(ok) { return ok ? "yes" : "**no**" }

# A case compared with another: the ratio, and a target "ratio <= limit" when limit > 0.
function versus(label, name, against, againstLabel, limit) {
    if (!has(name) || !has(against)) return
    ratio = value[name] / value[against]
    row(label, time(value[name]), againstLabel " " time(value[against]),
        sprintf("%.2fx", ratio), limit > 0 ? sprintf("<= %.2fx", limit) : "",
        limit > 0 ? verdict(ratio <= limit) : "")
}

# A counter that is a ratio, against a target "ratio <= limit".
function ratioAtMost(label, name, limit) {
    if (!has(name)) return
    row(label, sprintf("%.2fx", value[name]), "", "", sprintf("<= %.2fx", limit),
        verdict(value[name] <= limit))
}

function under(label, name, limit) {
    if (!has(name)) return
    row(label, time(value[name]), "", "", "< " time(limit), verdict(value[name] < limit))
}

END {
    print "| Case | Median | Against | Ratio | Target | Met |"
    print "|---|---|---|---|---|---|"
    m = "BM_MarkupCommand/Lines/"
    s = "BM_MarkupCommand/SingleLine/"
    if (has(m "1")) row("Bold + repaint, 1 MB", time(value[m "1"]), "", "", "", "")
    versus("Bold + repaint, 10 MB", m "10", m "1", "1 MB", 0)
    versus("Bold + repaint, 100 MB", m "100", m "1", "1 MB", 1.5)
    under("Bold + repaint, 20 MB", m "20", 2)
    versus("Bare widget: same edit + repaint, 20 MB", "BM_BareMarkup/Lines/20", m "20",
           "Tagwright", 0)
    if (has(s "1")) row("Bold + repaint, 1 MB single line", time(value[s "1"]), "", "", "", "")
    under("Bold + repaint, 5 MB single line", s "5", 200)
    versus("Bare widget: same edit + repaint, 5 MB single line", "BM_BareMarkup/SingleLine/5",
           s "5", "Tagwright", 0)
    versus("Emptiness test, 100 MB", "BM_HoldsText/100", "BM_HoldsText/1", "1 MB", 0)
    versus("IsTitled, 100 MB", "BM_IsTitled/100", "BM_IsTitled/1", "1 MB", 0)
    versus("Open 20 MB, loaded whole and painted", "BM_Open/20", "BM_BareSetPlainText/20",
           "bare setPlainText", 0.3)
    versus("Save 20 MB, the buffer's pieces", "BM_Save/20", "BM_NaiveSave/20",
           "naive route through the widget", 0.1)
    versus("Save 20 MB, against one whole copy", "BM_Save/20", "BM_WholeCopySave/20",
           "whole copy of the buffer", 0)
    versus("Start-up to the first paint (Xvfb)", "startup/tagwright", "startup/bare",
           "bare QMainWindow", 1.3)
    versus("Start-up, against a window with a text box", "startup/tagwright", "startup/bare-text",
           "bare window + text box", 0)
    if (has("memory/tagwright") && has("memory/bare")) {
        ratio = value["memory/tagwright"] / value["memory/bare"]
        row("Peak resident memory, 20 MB open", sprintf("%.0f MB", value["memory/tagwright"] / 1024),
            sprintf("bare widget %.0f MB", value["memory/bare"] / 1024), sprintf("%.2fx", ratio),
            "<= 1.10x", verdict(ratio <= 1.1))
    }
    # A save streams the text: at most one copy of the file's 200 MB may be held besides it.
    if (has("memory/save-extra"))
        row("Extra resident memory during Save, 200 MB", sprintf("%.1f MB",
            value["memory/save-extra"] / 1024), "", "", "<= 200 MB",
            verdict(value["memory/save-extra"] <= 200 * 1024))
    h = "BM_HighlightMarkup/"
    versus("Highlighting on: open 20 MB, loaded and painted", "BM_HighlightOpen/20/1",
           "BM_HighlightOpen/20/0", "off", 1.1)
    versus("Highlighting on: Bold + repaint, 100 MB", h "Lines/100/1", h "Lines/100/0", "off", 1.2)
    versus("Highlighting on: Bold + repaint, 5 MB single line", h "SingleLine/5/1",
           h "SingleLine/5/0", "off", 1.2)
    under("Highlighting on: scroll one page, 20 MB", "BM_HighlightScrollPage/20/1", 16)
    versus("Highlighting on: first jump to line 300,000 of 20 MB", "BM_HighlightJump/1",
           "BM_HighlightJump/0", "off", 0)
    versus("Highlighting on: that jump again", "BM_HighlightJump/2", "BM_HighlightJump/0", "off", 0)
    versus("Core only: Bold in the in-memory area, 100 MB", "BM_CoreMarkupCommand/100",
           "BM_CoreMarkupCommand/1", "1 MB", 0)
    k = "BM_JournalKeystroke/"
    if (has(k "1/iterations:1048576"))
        row("Recovery journal: one keystroke recorded, 1 MB", time(value[k "1/iterations:1048576"]),
            "", "", "", "")
    versus("Recovery journal: one keystroke recorded, 100 MB", k "100/iterations:1048576",
           k "1/iterations:1048576", "1 MB", 1.5)
    versus("Recovery journal: one keystroke recorded and written, 100 MB",
           "BM_JournalKeystrokeWritten/100", "BM_JournalKeystrokeWritten/1", "1 MB", 1.5)
    if (has("BM_JournalSnapshot/100/iterations:5"))
        row("Recovery journal: first snapshot, 100 MB, synced",
            time(value["BM_JournalSnapshot/100/iterations:5"]), "", "", "", "")
    if (has("BM_JournalSnapshotCopy/100/iterations:5"))
        row("Recovery journal: first snapshot copied from the file, 100 MB, synced",
            time(value["BM_JournalSnapshotCopy/100/iterations:5"]), "", "", "", "")
    if (has("BM_JournalReplay/100/iterations:3"))
        row("Recovery journal: replay at start, 100 MB + 10,000 records",
            time(value["BM_JournalReplay/100/iterations:3"]), "", "", "", "")
    if (has("BM_RecoveryStart"))
        row("Recovery files at start-up, none left", time(value["BM_RecoveryStart"]), "", "", "", "")
    under("Check HTML, 20 MB page: copy and check", "BM_CheckHtml/Lines/20", 5000)
    under("Check HTML, 20 MB single-line page", "BM_CheckHtml/SingleLine/20", 5000)
    if (has("BM_DetectEncodingAndBreaks/20"))
        row("Core only: encoding and break scan, 20 MB", time(value["BM_DetectEncodingAndBreaks/20"]),
            "", "", "", "")
    under("Replace All, 20 MB, 120,105 matches, into the view", "BM_ReplaceAll", 1000)
    under("Replace All with back-references, 20 MB, 35,655 matches", "BM_ReplaceAllBackReferences",
          1000)
    if (has("BM_ReplaceAllBuffer"))
        row("Replace All, 20 MB, the buffer alone", time(value["BM_ReplaceAllBuffer"]), "", "", "", "")
    ratioAtMost("Text buffer: heap after 300,000 one-byte edits on 20 MB and clearHistory(), against a fresh load",
                "BM_EditStorm/20/iterations:1:heap_ratio", 1.2)
    under("Text buffer: lineStart() line after line, 100 MB", "BM_SequentialLineStart/100", 30e-6)
    under("Text buffer: lineOf() moving forward 23 bytes at a time, 100 MB",
          "BM_SequentialLineOf/100", 30e-6)
    under("Text buffer: lineLength() line after line, 100 MB", "BM_SequentialLineLength/100",
          30e-6)
    r = "BM_ReplaceEachMatch/"
    versus("Text buffer: Replace All, 20 MB, 120,105 replace() calls in one step, last first",
           r "LastFirst", "BM_ReplaceSpan", "one replace() of the span", 0)
    versus("Text buffer: the same, first to last", r "FirstToLast", "BM_ReplaceSpan",
           "one replace() of the span", 0)
    versus("Text buffer: the same, first to last, 2 bytes longer each", r "LongerFirstToLast",
           "BM_ReplaceSpan", "one replace() of the span", 0)
    ratioAtMost("Text buffer: that step's history against the bytes removed and inserted",
                r "FirstToLast:history_of_replaced", 2)
    if (has("BM_ReplaceSpan:history_of_replaced"))
        row("Text buffer: one replace() of the span, its history against the same",
            sprintf("%.1fx", value["BM_ReplaceSpan:history_of_replaced"]), "", "", "", "")
    if (has("BM_FindNotFound"))
        row("Find, 20 MB, nothing found", time(value["BM_FindNotFound"]), "", "", "", "")
    versus("Find, 20 MB, nothing found, on the search's thread as the command runs it",
           "BM_FindNotFoundInBackground", "BM_FindNotFound", "on this thread", 1.1)
    if (has("BM_FindNextSingleLine"))
        row("Find Next, 5 MB single line", time(value["BM_FindNextSingleLine"]), "", "", "", "")
    versus("Find Next, 5 MB single line, on the search's thread", "BM_FindNextSingleLineInBackground",
           "BM_FindNextSingleLine", "on this thread", 0)
    under("Stop, (a+)+b in a match of PCRE2's", "BM_StopAnswered/iterations:5", 100)
}
