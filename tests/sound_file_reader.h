#pragma once

// Sound files read back by sox, a reader independent of the library that writes them.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <vector>

namespace kalidon::test {

struct SoundFileInfo
{
    // soxi's name of the file's type: "wav", "flac", "vorbis".
    QString type;
    int rate = 0;
    int channels = 0;
    // Bits a sample: soxi's precision.
    int bits = 0;
    std::int64_t frames = 0;
};

// Empty output when sox could not run or read the file.
inline QByteArray runSox(const QString &program, const QStringList &arguments)
{
    QProcess sox;
    sox.start(program, arguments);
    if (!sox.waitForFinished(60000) || sox.exitStatus() != QProcess::NormalExit
            || sox.exitCode() != 0)
        return {};
    return sox.readAllStandardOutput();
}

inline SoundFileInfo soundFileInfo(const QString &path)
{
    SoundFileInfo info;
    info.type = QString::fromUtf8(runSox(QStringLiteral("soxi"), {QStringLiteral("-t"), path}))
                        .trimmed();
    info.rate = runSox(QStringLiteral("soxi"), {QStringLiteral("-r"), path}).trimmed().toInt();
    info.channels = runSox(QStringLiteral("soxi"), {QStringLiteral("-c"), path}).trimmed().toInt();
    info.bits = runSox(QStringLiteral("soxi"), {QStringLiteral("-p"), path}).trimmed().toInt();
    info.frames =
            runSox(QStringLiteral("soxi"), {QStringLiteral("-s"), path}).trimmed().toLongLong();
    return info;
}

// The sound, -1..1, at the file's own rate: left and right of each frame in turn.
inline std::vector<float> readStereo(const QString &path)
{
    const QByteArray raw = runSox(QStringLiteral("sox"),
            {path, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-e"),
                    QStringLiteral("signed-integer"), QStringLiteral("-b"), QStringLiteral("16"),
                    QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-")});
    std::vector<float> sound(static_cast<std::size_t>(raw.size()) / 2);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        std::int16_t sample;
        std::memcpy(&sample, raw.constData() + 2 * i, sizeof sample);
        sound[i] = static_cast<float>(sample) / 32768.0f;
    }
    return sound;
}

} // namespace kalidon::test
