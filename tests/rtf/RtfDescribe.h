#pragma once

// A compact, readable description of a document's paragraphs and runs, with
// every attribute resolved as it shows (unset ones take the document's
// default font and the given character set), so that tests can compare
// documents built in different ways.
//
//   "C:[Verdana/162 10 b #ff0000]abc / L:[Verdana/162 8]d"

#include "rtf/RtfFormat.h"

#include <QBrush>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace lvtest {

inline QString describeFormat(const QTextCharFormat& f, const QTextDocument& doc, int defaultCharset)
{
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? doc.defaultFont().family() : families.first();
    const int charset = f.hasProperty(lv::rtf::CharsetProperty) ? f.intProperty(lv::rtf::CharsetProperty) : defaultCharset;
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
    QString s = family + QLatin1Char('/') + QString::number(charset) + QLatin1Char(' ') + QString::number(size);
    if (f.intProperty(lv::rtf::PitchProperty))
        s += QStringLiteral(" p%1").arg(f.intProperty(lv::rtf::PitchProperty));
    if (f.fontWeight() > QFont::Medium)
        s += QStringLiteral(" b");
    if (f.fontItalic())
        s += QStringLiteral(" i");
    if (f.fontUnderline())
        s += QStringLiteral(" u");
    if (f.fontStrikeOut())
        s += QStringLiteral(" s");
    if (f.foreground().style() != Qt::NoBrush)
        s += QLatin1Char(' ') + f.foreground().color().name();
    return s;
}

inline QString describe(const QTextDocument& doc, int defaultCharset = lv::rtf::DefaultCharset)
{
    QStringList blocks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        QString s = a == Qt::AlignRight     ? QStringLiteral("R:")
                    : a == Qt::AlignHCenter ? QStringLiteral("C:")
                    : a == Qt::AlignJustify ? QStringLiteral("J:")
                                            : QStringLiteral("L:");
        QString lastFormat;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QString fmt = describeFormat(frag.charFormat(), doc, defaultCharset);
            // Adjacent fragments of equal appearance read as one run.
            if (fmt != lastFormat)
                s += QLatin1Char('[') + fmt + QLatin1Char(']');
            lastFormat = fmt;
            s += frag.text();
        }
        blocks << s;
    }
    return blocks.join(QStringLiteral(" / "));
}

} // namespace lvtest
