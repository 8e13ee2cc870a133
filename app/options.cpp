/*
 * Reads the command line into Options before any application object exists. Kalidon's own options
 * are declared, and Qt's are registered hidden so the parser does not refuse them. Each path is
 * made absolute against the start folder. parseOptions returns an exit code when the program
 * should stop (0 after help or version, 2 on any error) and nullopt when it should go on.
 */
#include "options.h"

#include "midi/builtin_synth.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace kalidon {

namespace {

// What QGuiApplication and QApplication take from the command line themselves.
void letQtOptionsThrough(QCommandLineParser &parser)
{
    // A value name makes the parser take the next word as the option's value (-style fusion), so
    // that word is not left over as a positional argument.
    const auto add = [&parser](const char *name, bool takesValue) {
        QCommandLineOption option(QString::fromLatin1(name));
        if (takesValue)
            option.setValueName(QStringLiteral("value"));
        // Hidden, so the help text lists only Kalidon's own options.
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    };
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                 "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon", "icon",
                 "session", "display", "name", "style", "stylesheet", "qmljsdebugger"})
        add(name, true);
    for (const char *name : {"reverse", "nograb", "dograb", "sync", "widgetcount", "testability"})
        add(name, false);
}

QString resolved(const QString &path, const QString &startFolder)
{
    // Empty stays empty and means unset; any other path is joined to startFolder and cleaned, so
    // "../x.sf2" from /home/u/a gives /home/u/x.sf2.
    return path.isEmpty() ? path : QDir::cleanPath(QDir(startFolder).absoluteFilePath(path));
}

} // namespace

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    // Each argument is decoded with the locale's encoding, program name included, since
    // parser.parse expects that name first.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

std::optional<int> parseOptions(
        const QStringList &arguments, Options &options, const QString &startFolder)
{
    QCommandLineParser parser;
    // As Qt's own options are written: -platform offscreen.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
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
    const QCommandLineOption midiIn(QStringLiteral("midi-in"),
            QStringLiteral("Play the organ from this MIDI input for this run, named as the "
                           "advanced options list it (for example \"JACK: keyboard:out\")."),
            QStringLiteral("NAME"));
    parser.addOptions({help, version, soundFont, programFolder, audioFile, synthSetting, midiIn});
    letQtOptionsThrough(parser);

    // Unknown options and a value option with no value fail here, with exit code 2 like every
    // refusal below.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "kalidon: %s Try 'kalidon --help'.\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        // With no application object the usage line would name "<executable_name>".
        QString text = parser.helpText();
        text.replace(QLatin1String("<executable_name>"), QLatin1String("kalidon"));
        std::printf("%s", qPrintable(text));
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("Kalidon %s\n", KALIDON_VERSION);
        return 0;
    }
    // Qt's option values were taken above, so any bare word left over is refused.
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "kalidon: unexpected argument '%s'. Try 'kalidon --help'.\n",
                qPrintable(parser.positionalArguments().constFirst()));
        return 2;
    }

    options.soundFont = resolved(parser.value(soundFont), startFolder);
    if (!options.soundFont.isEmpty() && !QFileInfo(options.soundFont).isFile()) {
        std::fprintf(stderr, "kalidon: no SoundFont file at '%s'\n", qPrintable(options.soundFont));
        return 2;
    }
    // The command line wins over $KALIDON_PROGRAM_FOLDER; both are resolved the same way, and
    // empty leaves the choice to MakeProgramFolder.
    options.programFolder = parser.value(programFolder);
    if (options.programFolder.isEmpty())
        options.programFolder = qEnvironmentVariable("KALIDON_PROGRAM_FOLDER");
    options.programFolder = resolved(options.programFolder, startFolder);
    options.audioFile = resolved(parser.value(audioFile), startFolder);
    options.synthSettings = parser.values(synthSetting);
    // A name, not a path, so it is not resolved.
    options.midiIn = parser.value(midiIn);
    // Each repeated setting is checked before start; the first one refused is printed and ends the
    // run with 2.
    for (const QString &s : std::as_const(options.synthSettings)) {
        const QString refused = midi::BuiltInSynth::checkSetting(s);
        if (!refused.isEmpty()) {
            std::fprintf(stderr, "kalidon: %s\n", qPrintable(refused));
            return 2;
        }
    }
    // nullopt: options are filled and start-up goes on.
    return std::nullopt;
}

} // namespace kalidon
