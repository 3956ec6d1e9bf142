#pragma once
// A label that shows the version of the running program ("4.0.0.1"), or "?.?.?.?" when the
// program states none that reads as a version. The caption is set once, when it is created.
#include <QLabel>

class TCustomVersao : public QLabel
{
    Q_OBJECT
public:
    explicit TCustomVersao(QWidget* parent = nullptr);
    ~TCustomVersao() override;

    // The caption for a version text: one to four numbers of 0 to 65535 joined by dots, each
    // written in decimal without leading zeros, the missing ones 0; "?.?.?.?" for anything else.
    static QString TextoDaVersao(const QString& versao);
};
