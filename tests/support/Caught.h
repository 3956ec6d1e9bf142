#pragma once
// Catches the exception type E thrown by body and returns it, failing the test when nothing
// (or something else) is thrown.
#include <gtest/gtest.h>

#include <exception>
#include <optional>

template<typename E, typename F> std::optional<E> Caught(F&& body)
{
    try {
        body();
    } catch (const E& e) {
        return e;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "unexpected exception: " << other.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "nothing was thrown";
    return std::nullopt;
}
