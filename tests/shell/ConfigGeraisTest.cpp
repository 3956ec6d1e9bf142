// The settings dialog's frame, the page "Geral", the body composition pages and the colours and
// looks, driven headless by their components' names over a real database and settings store.
#include "ConfigGeraisFixture.h"

namespace {

class ConfigGeraisTest : public ConfigGeraisFixture
{
};

TEST_F(ConfigGeraisTest, OpensAndClosesWithCancel)
{
    MessageRecorder m;
    abre();
    EXPECT_TRUE(aberto());
    cancela();
    EXPECT_FALSE(aberto());
    for (const auto& r : m.records())
        ADD_FAILURE() << r.text.toStdString();
}

} // namespace
