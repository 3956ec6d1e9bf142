#pragma once
// Answers every message box, question and modal form of the code under test and records them,
// for as long as it lives. One recorder at a time: its destructor removes the responder.
//
//   MessageRecorder messages({mrYes, mrNo});
//   form.pBotaoExcluirClick();
//   ASSERT_EQ(messages.count(), 2);
//   EXPECT_EQ(messages.last().caption, "Atenção");
//
// A form shown through MessageService::Exec is not executed: an answer given as a function
// may fill its controls through record.dialog before it returns the modal result.
#include "MessageService.h"

#include <QDialog>
#include <QList>

#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>

class MessageRecorder
{
public:
    using Answer = std::function<int(const MessageRecord&)>;

    explicit MessageRecorder(std::initializer_list<int> answers = {})
    {
        for (int a : answers)
            answer(a);
        MessageService::SetResponder([this](const MessageRecord& r) { return respond(r); });
    }
    ~MessageRecorder() { MessageService::ClearResponder(); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Queues the answer to the next message that has none yet; without one the answer is mrOk.
    void answer(int result)
    {
        m_answers.push_back([result](const MessageRecord&) { return result; });
    }
    void answer(Answer fn) { m_answers.push_back(std::move(fn)); }

    // Every message so far, oldest first. The dialog pointer of a record is only good while
    // that dialog lives.
    const QList<MessageRecord>& records() const { return m_records; }
    qsizetype count() const { return m_records.size(); }
    const MessageRecord& last() const
    {
        if (m_records.isEmpty())
            throw std::logic_error("MessageRecorder::last: no message was shown");
        return m_records.last();
    }
    qsizetype pendingAnswers() const { return qsizetype(m_answers.size()); }
    void clear() { m_records.clear(); }

private:
    int respond(const MessageRecord& record)
    {
        m_records.append(record);
        if (m_answers.empty())
            return mrOk;
        Answer next = std::move(m_answers.front());
        m_answers.pop_front();
        return next(record);
    }

    std::deque<Answer> m_answers;
    QList<MessageRecord> m_records;
};
