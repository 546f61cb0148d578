#pragma once

#include <QString>

#include <functional>

/// What a step of a settle decided, before anything is written: the words that tell the person
/// what it changes ("" when nothing), and the writes that carry it out. The caller keeps the
/// words first and then writes, so that the program ending between the two loses no word: run
/// again, the step finds left to do only what the words already tell.
struct SettlePlan
{
    QString words;
    std::function<void()> write;
};
