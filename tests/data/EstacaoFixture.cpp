/*
 * Starts a test workstation with its own config, data and cache folders under the given home, an
 * offscreen display and the database folder as its argument, then waits for its first line and
 * expects it to be "ready".
 */
#include "EstacaoFixture.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

std::unique_ptr<QProcess> IniciaEstacao(const QString& programa, const QString& pasta, const QString& casa)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), casa + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), casa + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), casa + QStringLiteral("/cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->start(programa, {pasta});
    EXPECT_TRUE(p->waitForStarted(30000));
    // Keeps waiting until a whole line has arrived, since data may come in pieces; the loop also
    // ends if the process exits first.
    while (p->state() == QProcess::Running && !p->canReadLine())
        p->waitForReadyRead(30000);
    EXPECT_EQ(p->readLine().trimmed(), QByteArray("ready")) << p->readAllStandardError().toStdString();
    return p;
}
