#pragma once
// Checks of a form's layout as the user sees it: each control lies whole inside the area it is
// shown in, and none covers another.
#include <QList>
#include <QRect>
#include <QWidget>
#include <gtest/gtest.h>

inline void CadaUmEmSeuLugar(const QList<QWidget*>& controles, const QRect& area)
{
    for (int i = 0; i < controles.size(); ++i) {
        const QRect ri = controles[i]->geometry();
        EXPECT_TRUE(area.contains(ri)) << controles[i]->objectName().toStdString() << " leaves its area";
        for (int j = i + 1; j < controles.size(); ++j)
            EXPECT_FALSE(ri.intersects(controles[j]->geometry()))
                << controles[i]->objectName().toStdString() << " covers " << controles[j]->objectName().toStdString();
    }
}
