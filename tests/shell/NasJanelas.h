#pragma once
// A real run of modal windows in a test: acts on each modal window as it comes up, in order, and
// keeps the names of those it met.
#include "MessageService.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class NasJanelas
{
public:
    explicit NasJanelas(QList<std::function<void(QWidget*)>> acoes) : m_acoes(std::move(acoes))
    {
        m_relogio.setInterval(10);
        QObject::connect(&m_relogio, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == m_ultima)
                return;
            m_ultima = w;
            Nomes << w->objectName();
            if (!m_acoes.isEmpty())
                m_acoes.takeFirst()(w);
            else if (auto* d = qobject_cast<QDialog*>(w))
                d->done(mrCancel); // not planned: ended, so that the test goes on to fail
        });
        m_relogio.start();
    }
    QStringList Nomes;

private:
    QList<std::function<void(QWidget*)>> m_acoes;
    QPointer<QWidget> m_ultima;
    QTimer m_relogio;
};
