// The layers: every room includes by path from the source root, so the compiler would find any
// header; what keeps the walls is this check. Its data are the house plan's arrows (the table
// in docs/architecture.md) and the build's own targets (build/layers.tsv, written at
// configure: each target, the project targets it links, its sources). The plan must match the
// build, and every #include of a target's sources must reach a header of the target itself or
// of a target it reaches through the arrows.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

QString sourceRoot()
{
    return qEnvironmentVariable("COMPRAS_SOURCE");
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct Target {
    QStringList links;
    QStringList sources;
};

// build/layers.tsv: target, linked targets, sources (both comma-separated).
QHash<QString, Target> buildTargets()
{
    QHash<QString, Target> targets;
    const QString text = readText(QDir(qEnvironmentVariable("COMPRAS_BIN")).filePath(QStringLiteral("../layers.tsv")));
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 3)
            targets.insert(fields.at(0), {fields.at(1).split(QLatin1Char(','), Qt::SkipEmptyParts),
                                          fields.at(2).split(QLatin1Char(','), Qt::SkipEmptyParts)});
    }
    return targets;
}

// The arrows table of docs/architecture.md: "| `target` | `linked`, `linked` |".
QHash<QString, QStringList> plannedArrows()
{
    QHash<QString, QStringList> arrows;
    const QString text = readText(QDir(sourceRoot()).filePath(QStringLiteral("docs/architecture.md")));
    const qsizetype start = text.indexOf(QStringLiteral("## Layers and dependency arrows"));
    const qsizetype end = text.indexOf(QStringLiteral("\n## "), start + 1);
    static const QRegularExpression row(QStringLiteral("^\\| `([^`]+)` \\| (.*) \\|$"),
                                        QRegularExpression::MultilineOption);
    static const QRegularExpression name(QStringLiteral("`([^`]+)`"));
    for (const QRegularExpressionMatch &match : row.globalMatch(text.mid(start, end - start))) {
        QStringList linked;
        for (const QRegularExpressionMatch &each : name.globalMatch(match.captured(2)))
            linked.append(each.captured(1));
        arrows.insert(match.captured(1), linked);
    }
    return arrows;
}

QStringList reachable(const QHash<QString, QStringList> &arrows, const QString &from)
{
    QStringList seen{from};
    for (qsizetype i = 0; i < seen.size(); ++i)
        for (const QString &next : arrows.value(seen.at(i)))
            if (!seen.contains(next))
                seen.append(next);
    return seen;
}

// Which file a quoted #include names, relative to the source root: beside the including file
// first, then from the root, then under include/ (the public header). Empty when it is none of
// the tree's files (a Qt header, a generated .moc).
QString resolve(const QString &includer, const QString &included)
{
    const QDir root(sourceRoot());
    const QString beside = QDir::cleanPath(QFileInfo(includer).path() + QLatin1Char('/') + included);
    for (const QString &candidate : {beside, QDir::cleanPath(included), QStringLiteral("include/") + included})
        if (!candidate.startsWith(QLatin1String("..")) && QFileInfo(root.filePath(candidate)).isFile())
            return candidate;
    return {};
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void planMatchesTheBuild();
    void includesFollowTheArrows_data();
    void includesFollowTheArrows();

private:
    QHash<QString, Target> m_targets;
    QHash<QString, QStringList> m_arrows;
    QHash<QString, QString> m_owner; // source path -> target
};

void TestLayers::initTestCase()
{
    m_targets = buildTargets();
    m_arrows = plannedArrows();
    QVERIFY2(m_targets.contains(QStringLiteral("compras_db")), "build/layers.tsv lists no targets");
    QVERIFY2(m_arrows.contains(QStringLiteral("compras_db")), "docs/architecture.md has no arrows table");
    for (auto it = m_targets.cbegin(); it != m_targets.cend(); ++it)
        for (const QString &source : it->sources)
            m_owner.insert(source, it.key());
}

void TestLayers::planMatchesTheBuild()
{
    QStringList differences;
    QStringList names = m_targets.keys() + m_arrows.keys();
    names.sort();
    names.removeDuplicates();
    for (const QString &name : std::as_const(names)) {
        QStringList built = m_targets.value(name).links;
        QStringList planned = m_arrows.value(name);
        built.sort();
        planned.sort();
        if (!m_targets.contains(name) || !m_arrows.contains(name) || built != planned)
            differences << QStringLiteral("%1: plan %2, build %3")
                               .arg(name, m_arrows.contains(name) ? planned.join(QLatin1Char(',')) : "(missing)",
                                    m_targets.contains(name) ? built.join(QLatin1Char(',')) : "(missing)");
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

void TestLayers::includesFollowTheArrows_data()
{
    QTest::addColumn<QString>("target");
    QStringList names = m_targets.keys();
    names.sort();
    for (const QString &name : std::as_const(names))
        QTest::newRow(qPrintable(name)) << name;
}

void TestLayers::includesFollowTheArrows()
{
    QFETCH(QString, target);
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[\"<]([^\">]+)[\">]"),
                                            QRegularExpression::MultilineOption);
    const QStringList allowed = reachable(m_arrows, target);
    QStringList wrong;
    const QStringList sources = m_targets.value(target).sources;
    for (const QString &source : sources) {
        const QString text = readText(QDir(sourceRoot()).filePath(source));
        QVERIFY2(!text.isEmpty(), qPrintable(source));
        for (const QRegularExpressionMatch &match : include.globalMatch(text)) {
            const QString included = match.captured(1);
            if (included.startsWith(QLatin1String("../"))) {
                wrong << source + QStringLiteral(": ") + included + QStringLiteral(" walks out of its folder");
                continue;
            }
            const QString file = resolve(source, included);
            if (file.isEmpty())
                continue;
            const QString owner = m_owner.value(file);
            if (owner.isEmpty())
                wrong << source + QStringLiteral(": ") + included + QStringLiteral(" is in no target's source list");
            else if (!allowed.contains(owner))
                wrong << source + QStringLiteral(": ") + included + QStringLiteral(" belongs to ") + owner
                             + QStringLiteral(", which ") + target + QStringLiteral(" does not link");
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestLayers)
#include "tst_layers.moc"
