// Pasa cada archivo de las carpetas (o archivos) dados por el programa de fuzzing, como haría
// libFuzzer con su corpus, sin compilarlo con clang: así las pruebas de siempre repiten el corpus y
// las entradas que alguna vez rompieron algo. Sale con 0 si ninguna entrada cortó el programa.
#include <QFileInfo>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    int pasadas = 0;
    for (int i = 1; i < argc; ++i) {
        QStringList archivos;
        const QString ruta = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(ruta).isDir()) {
            QDirIterator it(ruta, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) archivos << it.next();
            archivos.sort();
        } else {
            archivos << ruta;
        }
        for (const QString& a : archivos) {
            QFile f(a);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "No se puede leer %s\n", qPrintable(a));
                return 1;
            }
            const QByteArray datos = f.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(a));
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(datos.constData()), size_t(datos.size()));
            ++pasadas;
        }
    }
    std::fprintf(stderr, "Entradas: %d\n", pasadas);
    return pasadas > 0 ? 0 : 1;
}
