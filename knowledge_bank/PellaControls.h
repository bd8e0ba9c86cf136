#pragma once

// The maker's three hosted controls as the main window's layout names them.
// The wrappers differ only in the class each one names; the controls
// themselves are separate modules found through the component registry.

#include "com/OleControl.h"

// The web-address bank.
class TPellamarkX : public lv::OleControl
{
    Q_OBJECT
public:
    static inline const QUuid classId{QStringLiteral("{B107E9A1-5BFD-4D59-9681-6C91E948ABDF}")};
    explicit TPellamarkX(QWidget* parent = nullptr) : lv::OleControl(classId, parent) {}
};

// The dictionary.
class TPellaglosX : public lv::OleControl
{
    Q_OBJECT
public:
    static inline const QUuid classId{QStringLiteral("{0DFF44F6-DF4D-4B31-ACF2-7D7C07B34D47}")};
    explicit TPellaglosX(QWidget* parent = nullptr) : lv::OleControl(classId, parent) {}
};

// The translator.
class TPellaversoX : public lv::OleControl
{
    Q_OBJECT
public:
    static inline const QUuid classId{QStringLiteral("{872649D5-17F7-4622-9153-BAE57D2E545A}")};
    explicit TPellaversoX(QWidget* parent = nullptr) : lv::OleControl(classId, parent) {}
};
