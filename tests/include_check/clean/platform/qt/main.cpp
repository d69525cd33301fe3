#include <QApplication>
#include <QtCore/QString>
#include <unistd.h>

#include "app/lifecycle.h"
#include "main_window.h"
