#pragma once
// Writes the demo disc's documents as a Windows word processor of 2002 saved them: RTF 1 with
// the ANSI code page of the language, charset-tagged fonts, \'xx escapes and \uN only where
// the font's code page has no byte for a character.
//
// The documents are written in a small line markup:
//   "= text"      title              "== text"    heading
//   "* text"      bullet             "| a | b"    table row (the first row of a table is its head)
//   "> text"      indented note in italics          "" (empty)   nothing
//   anything else is a paragraph.
// Inside a line: {b:bold} {i:italic} {u:underlined} {c:coloured} {ce:Central European font}
// and {link:URL|shown text} for a HYPERLINK field; "www." and "mailto:" stay plain text.
#include "demo.h"

#include <QByteArray>
#include <QString>

namespace demodisc {

QByteArray rtfDocument(Lang lang, const QString &markup);

} // namespace demodisc
