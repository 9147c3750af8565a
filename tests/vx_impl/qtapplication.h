#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// One application object for the whole test program, with the per-user and machine-wide settings
// stores redirected into a private folder, so tests never read or change a real configuration.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "velmora_test";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        settingsDir = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir->filePath(QStringLiteral("user")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                           settingsDir->filePath(QStringLiteral("system")));
    }

    void TearDown() override
    {
        settingsDir.reset();
        app.reset();
    }

    static QString userSettingsDir() { return instance->settingsDir->filePath(QStringLiteral("user")); }
    static QString systemSettingsDir() { return instance->settingsDir->filePath(QStringLiteral("system")); }

    static QtApplicationEnvironment* instance;

private:
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTemporaryDir> settingsDir;
};

inline QtApplicationEnvironment* QtApplicationEnvironment::instance =
    static_cast<QtApplicationEnvironment*>(::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment));
