/*
 * Keeps a statement as lines of text and turns it into the request that the base data set opens.
 * Edits of the lines close the owning query before they take effect. On open, one scan swaps named
 * parameters for numbered ones, and the values bound by name follow in the same order. A statement
 * without rows takes the same path and reads its count from what the open reported.
 */
#include "db/Query.h"

#include "os/Exception.h"

namespace lv {

void SqlLines::changed()
{
    m_owner->close();
}

void SqlLines::clear()
{
    changed();
    m_lines.clear();
}

void SqlLines::add(const QString& line)
{
    changed();
    m_lines << line;
}

void SqlLines::setText(const QString& text)
{
    changed();
    QString t = text;
    // Pairs go first: the other way round, "\r\n" would turn into two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_lines = t.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and an empty piece, which is dropped; an empty text keeps its
    // one empty line.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty() && t.endsWith(QLatin1Char('\n')))
        m_lines.removeLast();
}

// "a = :x OR b = ':y' OR c = :x" becomes "a = ?1 OR b = ':y' OR c = ?2" with the names x, x: a
// repeated name gets a new number each time.
ParameterScan scanParameters(const QString& text)
{
    ParameterScan scan;
    scan.sql.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A literal runs to the matching quote; a doubled quote stays inside it.
            scan.sql += c;
            ++i;
            // An unclosed literal runs to the end of the text.
            while (i < n) {
                scan.sql += text[i];
                if (text[i] == c) {
                    if (i + 1 < n && text[i + 1] == c) {
                        scan.sql += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char(':')) {
            if (i + 1 < n && text[i + 1] == QLatin1Char(':')) {
                scan.sql += QLatin1Char(':');
                i += 2;
                continue;
            }
            // Digits may start a name, so ":1" is a parameter; a colon with no name after it is
            // copied as it stands.
            qsizetype j = i + 1;
            while (j < n && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_')))
                ++j;
            if (j > i + 1) {
                scan.names << text.mid(i + 1, j - i - 1);
                scan.sql += QLatin1Char('?') + QString::number(scan.names.size());
                i = j;
                continue;
            }
        }
        scan.sql += c;
        ++i;
    }
    return scan;
}

Query::Query(QObject* parent) : DataSet(parent) {}

Query::~Query()
{
    // Closes here, while the overrides of this class can still be called.
    close();
}

QStringList Query::paramNames() const
{
    QStringList out;
    for (const QString& name : scanParameters(m_sql.text()).names) {
        bool seen = false;
        for (const QString& o : out)
            seen = seen || o.compare(name, Qt::CaseInsensitive) == 0;
        if (!seen)
            out << name;
    }
    return out;
}

void Query::setParamValue(const QString& name, const QVariant& value)
{
    m_params.insert(name.toLower(), value);
}

QVariant Query::paramValue(const QString& name) const
{
    return m_params.value(name.toLower());
}

void Query::clearParamValues()
{
    m_params.clear();
}

DataSet::OpenRequest Query::openRequest()
{
    const ParameterScan scan = scanParameters(m_sql.text());
    OpenRequest req;
    req.sql = scan.sql;
    req.wantLive = m_requestLive;
    // One value per occurrence, so that position N matches ?N. A name bound to a null value
    // passes; a name never bound raises.
    for (const QString& name : scan.names) {
        const auto it = m_params.constFind(name.toLower());
        if (it == m_params.constEnd())
            databaseError(QStringLiteral("No value for parameter '%1'").arg(name));
        req.parameters.push_back(it.value());
    }
    return req;
}

int Query::execSql()
{
    close();
    // Cleared first, so that a count left by an earlier statement is not returned.
    m_rowsAffected = 0;
    try {
        open();
    } catch (const EDBEngineError& e) {
        // A statement without a result set has run once it reaches this point.
        if (e.message().startsWith(QStringLiteral("Error creating cursor handle")))
            return m_rowsAffected;
        throw;
    }
    close();
    return m_rowsAffected;
}

} // namespace lv
