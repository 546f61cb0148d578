#pragma once

#include "backend/connectionnotice.h"

#include <QObject>
#include <QPointer>

#include <vector>

/// A ConnectionNotice for tests: records each dialog the calls open, installed for as long as
/// the object lives; pressOk() plays the user's "Ok".
class NoticeRecorder : public ConnectionNotice
{
public:
    struct Shown
    {
        NoConnection reaction;
        QPointer<QObject> context;
        std::function<void()> onOk;
    };

    NoticeRecorder() { setConnectionNotice(this); }
    ~NoticeRecorder() override { setConnectionNotice(nullptr); }

    void showNoConnection(NoConnection reaction, QObject *context,
                          std::function<void()> onOk) override
    {
        shown.push_back({reaction, context, std::move(onOk)});
    }

    void pressOk(std::size_t index = 0)
    {
        if (shown.at(index).onOk)
            shown.at(index).onOk();
    }

    std::vector<Shown> shown;
};
