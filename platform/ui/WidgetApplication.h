#pragma once

#include <QApplication>

namespace lv {

// The Qt application of the program. A failure that escapes an event handler
// reaches the application's default error display here, and the program goes
// on with the next event instead of ending.
class WidgetApplication : public QApplication
{
    Q_OBJECT
public:
    WidgetApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace lv
