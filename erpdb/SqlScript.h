#pragma once

#include <QString>
#include <QStringList>

namespace erpdb {

// Splits a script into statements at semicolons outside quotes, dollar-quoted bodies,
// trigger bodies (BEGIN ... END) and comments. Comments are dropped: Qt's placeholder scanner would trip on a colon or
// an apostrophe inside one.
class SqlScript {
public:
    static QStringList statements(const QString &script);
};

} // namespace erpdb
