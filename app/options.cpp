#include "options.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace kalidon {

std::optional<int> parseOptions(const QStringList &arguments, Options &options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
            "Kalidon: an electronic organ to play with the computer keyboard or the mouse."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
            QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
            QStringLiteral("Show the version and exit."));
    const QCommandLineOption soundFont(QStringLiteral("soundfont"),
            QStringLiteral("General MIDI SoundFont for the built-in synthesizer."),
            QStringLiteral("FILE"));
    const QCommandLineOption programFolder(QStringLiteral("program-folder"),
            QStringLiteral(
                    "Folder for recordings, notes files and skins (default: the per-user data "
                    "folder, or $KALIDON_PROGRAM_FOLDER)."),
            QStringLiteral("DIR"));
    const QCommandLineOption audioFile(QStringLiteral("audio-file"),
            QStringLiteral(
                    "Write what the built-in synthesizer plays to this WAV file instead of the "
                    "sound card."),
            QStringLiteral("FILE.wav"));
    const QCommandLineOption synthSetting(QStringLiteral("synth-setting"),
            QStringLiteral("A FluidSynth setting for the built-in synthesizer, for example "
                           "audio.driver=alsa or audio.period-size=256 (repeatable)."),
            QStringLiteral("NAME=VALUE"));
    parser.addOptions({help, version, soundFont, programFolder, audioFile, synthSetting});

    if (!parser.parse(arguments)) {
        std::fprintf(
                stderr, "kalidon: %s\nTry 'kalidon --help'.\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::printf("%s", qPrintable(parser.helpText()));
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("Kalidon %s\n", KALIDON_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "kalidon: unexpected argument '%s'\nTry 'kalidon --help'.\n",
                qPrintable(parser.positionalArguments().constFirst()));
        return 2;
    }

    options.soundFont = parser.value(soundFont);
    if (!options.soundFont.isEmpty() && !QFileInfo(options.soundFont).isFile()) {
        std::fprintf(stderr, "kalidon: no SoundFont file at '%s'\n", qPrintable(options.soundFont));
        return 2;
    }
    options.programFolder = parser.value(programFolder);
    if (options.programFolder.isEmpty())
        options.programFolder = qEnvironmentVariable("KALIDON_PROGRAM_FOLDER");
    options.audioFile = parser.value(audioFile);
    options.synthSettings = parser.values(synthSetting);
    for (const QString &s : options.synthSettings) {
        if (!s.contains(QLatin1Char('=')) || s.startsWith(QLatin1Char('='))) {
            std::fprintf(
                    stderr, "kalidon: --synth-setting takes NAME=VALUE, not '%s'\n", qPrintable(s));
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace kalidon
