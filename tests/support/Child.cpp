/*
 * Searches below a parent for one object by name and checks its class; any other result is
 * recorded as a QtTest failure and then thrown. namedChild makes three checks in turn: nothing
 * found, more than one found, wrong class. Each goes through fail, which never returns, so the
 * code after a check may rely on it.
 */
#include "Child.h"

#include <QList>
#include <QString>
#include <QTest>

namespace testsupport {

namespace {

QString describe(const QObject *object)
{
    if (!object)
        return QStringLiteral("a null parent");
    const QString name = object->objectName();
    return name.isEmpty()
               ? QString::fromLatin1(object->metaObject()->className())
               : QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(object->metaObject()->className()), name);
}

[[noreturn]] void fail(const QString &why, const std::source_location &where)
{
    QTest::qFail(qPrintable(why), where.file_name(), static_cast<int>(where.line()));
    throw MissingChild(why.toStdString());
}

} // namespace

QObject *namedChild(const QObject *parent, const char *name, const QMetaObject &expected,
                    const std::source_location &where)
{
    const QString wanted = QString::fromLatin1(name);
    // A null parent counts as one without children, so it ends in the first check, worded by
    // describe.
    const QList<QObject *> found
        = parent ? parent->findChildren<QObject *>(wanted, Qt::FindChildrenRecursively) : QList<QObject *>{};
    if (found.isEmpty())
        fail(QStringLiteral("%1 has no child named \"%2\"").arg(describe(parent), wanted), where);
    if (found.size() > 1)
        fail(QStringLiteral("%1 has %2 children named \"%3\"").arg(describe(parent)).arg(found.size()).arg(wanted),
             where);
    QObject *child = found.first();
    // inherits also holds for the class itself; child<T> relies on this check for its static_cast.
    if (!child->metaObject()->inherits(&expected))
        fail(QStringLiteral("\"%1\" under %2 is a %3, not a %4")
                 .arg(wanted, describe(parent), QString::fromLatin1(child->metaObject()->className()),
                      QString::fromLatin1(expected.className())),
             where);
    return child;
}

} // namespace testsupport
