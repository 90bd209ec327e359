/*
 * Records each Platform call as a line of text for the test to take, and answers with the result
 * that setResult last chose.
 */
#include "recordingplatform.h"

RecordingPlatform &RecordingPlatform::instance()
{
    // The assertion fails when current() hands out another platform, as when the test never
    // installed this one.
    auto *recording = dynamic_cast<RecordingPlatform *>(&Platform::current());
    Q_ASSERT_X(recording, "RecordingPlatform::instance", "the recording platform is not installed");
    return *recording;
}

bool RecordingPlatform::startCalculator()
{
    m_calls.append(QStringLiteral("calculator"));
    return m_result;
}

bool RecordingPlatform::showHelp(int context)
{
    m_calls.append(QStringLiteral("help %1").arg(context));
    return m_result;
}

bool RecordingPlatform::openUrl(const QUrl &url)
{
    m_calls.append(QStringLiteral("url ") + url.toString());
    return m_result;
}

void RecordingPlatform::beep()
{
    m_calls.append(QStringLiteral("beep"));
}

QStringList RecordingPlatform::takeCalls()
{
    // The record is emptied as it is returned, so each call is taken only once.
    return std::exchange(m_calls, {});
}

void RecordingPlatform::reset()
{
    m_calls.clear();
    m_result = true;
}
