// The metronome's beep: one tone per beat, none queued behind a tone that still plays, silent
// without an audio device.
#include "SomFalso.h"
#include "TBeep.h"

#include <gtest/gtest.h>

TEST(TBeep, OneToneAtATimeAndNoneQueued)
{
    auto som = std::make_shared<TRegistroDeSom>();
    TBeep beep(300, std::make_unique<TSomFalso>(som));
    EXPECT_EQ(beep.Duracao, 50);
    EXPECT_FALSE(beep.Tocando);
    beep.Tocar(50);
    EXPECT_TRUE(beep.Tocando);
    // Two more beats while the tone plays: nothing more, only the duration kept.
    beep.Tocar(80);
    beep.Tocar(60);
    EXPECT_EQ(som->tons.size(), 1);
    EXPECT_EQ(beep.Duracao, 60);
    som->Termina();
    EXPECT_FALSE(beep.Tocando);
    beep.Tocar(50);
    ASSERT_EQ(som->tons.size(), 2);
    EXPECT_EQ(som->tons[0], std::make_pair(300, 50));
    EXPECT_EQ(som->tons[1], std::make_pair(300, 50));
}

TEST(TBeep, SilencedOrFreedDuringAToneAndNoToneWithoutADevice)
{
    auto som = std::make_shared<TRegistroDeSom>();
    {
        TBeep beep(300, std::make_unique<TSomFalso>(som));
        beep.Tocar(50);
        ASSERT_TRUE(som->fim);
        beep.Silenciar();
        EXPECT_FALSE(beep.Tocando);
        EXPECT_FALSE(som->fim) << "the tone stops at once";
        beep.Tocar(50);
    }
    EXPECT_FALSE(som->fim) << "freed during a tone: the tone stops";
    EXPECT_EQ(som->tons.size(), 2);

    som->semDispositivo = true;
    TBeep mudo(300, std::make_unique<TSomFalso>(som));
    mudo.Tocar(50);
    EXPECT_FALSE(mudo.Tocando);
    som->semDispositivo = false;
    TBeep grave(18, std::make_unique<TSomFalso>(som));
    grave.Tocar(50);
    EXPECT_EQ(som->tons.size(), 2) << "18 Hz and below is no tone";
}

TEST(TBeep, TheSystemOutputIsSilentWithoutASoundServer)
{
    // No sound server runs here: the tone is not played, and that is no error.
    TBeep beep(300);
    beep.Tocar(50);
    beep.Tocar(50);
    beep.Silenciar();
    EXPECT_FALSE(beep.Tocando);
}
