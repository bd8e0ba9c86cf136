/*
 * Splits SQL text into a flat list of tokens in one pass from left to right, without checking the
 * grammar. White space and comments are dropped; each token carries its kind, its text and the
 * half-open range from begin to end in the source. isWord and isPunct are the tests that callers
 * apply to the list, and quoteIdent goes the other way, from a bare name to SQL.
 */
#include "db/StatementTokens.h"

namespace lv {

// The kind is tested as well as the text, so a quoted name "vacuum" does not pass for the keyword.
bool isWord(const SqlToken& t, const char* w)
{
    return t.kind == SqlToken::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

bool isPunct(const SqlToken& t, const char* p)
{
    return t.kind == SqlToken::Punct && t.text == QLatin1String(p);
}

std::vector<SqlToken> tokenizeSql(const QString& sql)
{
    std::vector<SqlToken> out;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            continue;
        }
        const int begin = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString text;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    // A doubled quote stands for one quote inside the literal: 'it''s' covers
                    // seven characters and yields the text it's. Brackets have no such form and
                    // end at the first closing one.
                    if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
                        text += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += sql[i++];
            }
            // A literal without its closing quote becomes a token that reaches the end of the
            // text.
            out.push_back({c == QLatin1Char('\'') ? SqlToken::String : SqlToken::Quoted, begin, i, text});
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') || sql[i] == QLatin1Char('$')))
                ++i;
            out.push_back({SqlToken::Word, begin, i, sql.mid(begin, i - begin)});
            continue;
        }
        if (c.isDigit()) {
            // Letters are taken too, which keeps 1e5 and 0x1F in one token.
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('.')))
                ++i;
            out.push_back({SqlToken::Number, begin, i, sql.mid(begin, i - begin)});
            continue;
        }
        // The prefix stays in the text; a bare question mark is a token of one character.
        if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) {
            ++i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_')))
                ++i;
            out.push_back({SqlToken::Param, begin, i, sql.mid(begin, i - begin)});
            continue;
        }
        // Marks are taken one character at a time, so ">=" gives two tokens.
        ++i;
        out.push_back({SqlToken::Punct, begin, i, QString(c)});
    }
    return out;
}

QString quoteIdent(const QString& name)
{
    QString q = name;
    // The name a"b comes out as "a""b".
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace lv
