#pragma once

// A temporary alias folder for the main window: generated notes, an empty word
// table, and the engine configuration that names the folder.

#include "../db/NoteGenerator.h"
#include "AliasFolder.h"

namespace lvbench {

class BenchBank
{
public:
    explicit BenchBank(int notes)
    {
        generateNotes(m_folder.path(), notes);
        // The other tables that the window opens with its layout, empty.
        m_folder.exec(QStringLiteral("English.DB"),
                      QStringLiteral("CREATE TABLE English (Ing VARCHAR(40), Tur VARCHAR(80))"));
        m_folder.exec(QStringLiteral("URL.DB"), QStringLiteral("CREATE TABLE URL (URL VARCHAR(255))"));
        m_folder.exec(QStringLiteral("Urltext.db"), QStringLiteral("CREATE TABLE Urltext (URL VARCHAR(255))"));
        m_folder.writeConfig();
        m_folder.pointSession();
    }

    QString path() const { return m_folder.path(); }

private:
    lvfixture::AliasFolder m_folder;
};

} // namespace lvbench
