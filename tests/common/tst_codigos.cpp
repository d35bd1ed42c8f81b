// Code 128 y PDF417: el texto de fuente, las barras que se dibujan de él y la imagen PDF417 guardada,
// leídos con un lector real de códigos.
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "apoyo/entorno.h"
#include "common/codigos.h"
#include "core/basedatos.h"
#include "core/mensajes.h"

using namespace rvx;

namespace {

QString lector() { return QStandardPaths::findExecutable(QStringLiteral("ZXingReader")); }

#define REQUIERE_LECTOR()                                                                                   \
    if (lector().isEmpty())                                                                                 \
        QSKIP("falta ZXingReader (paquete zxing-cpp-tools): sin él no se puede leer lo que se dibuja")

// Lo que lee el lector en la imagen, byte por byte.
QByteArray leer(const QString& archivo, const QString& formato) {
    QProcess p;
    p.start(lector(), {QStringLiteral("-noscale"), QStringLiteral("-format"), formato, QStringLiteral("-bytes"), archivo});
    if (!p.waitForFinished(60000)) return QByteArrayLiteral("<el lector no terminó>");
    return p.readAllStandardOutput();
}

// Dibuja las barras con 3 píxeles por módulo y 10 módulos en blanco a cada lado.
QImage dibujarCode128(const QList<int>& anchos) {
    constexpr int kPx = 3, kSilencio = 10;
    int modulos = 0;
    for (const int a : anchos) modulos += a;
    QImage img((modulos + 2 * kSilencio) * kPx, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    int x = kSilencio;
    for (int i = 0; i < anchos.size(); ++i) {
        if (i % 2 == 0) p.fillRect(x * kPx, 10, anchos[i] * kPx, img.height() - 20, Qt::black);
        x += anchos[i];
    }
    return img;
}

QImage conMargen(const QImage& img, int margen) {
    QImage r(img.width() + 2 * margen, img.height() + 2 * margen, QImage::Format_RGB32);
    r.fill(Qt::white);
    QPainter(&r).drawImage(margen, margen, img);
    return r;
}

QString digitosDePares(int desde, int hasta) {
    QString r;
    for (int v = desde; v <= hasta; ++v) r += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    return r;
}

// Texto de 478 caracteres con letras acentuadas, "€" y signos, y sus bytes en la página 1252.
QByteArray cargaAnsi() {
    QByteArray b = QByteArrayLiteral("201201234567862024030") + "20240415" +
                   QByteArrayLiteral("Mu\xF1oz S\xE1"
                                     "enz & C\xED"
                                     "a. \"El \xD1"
                                     "and\xFA\" (\x80"
                                     " 5,5%) \xBFs\xED? \xFC\xE7\xE0\xE8;/:*#@+=<>[]{}|~\\_-");
    for (int i = 0; b.size() < 478; ++i) b += i % 7 == 3 ? ' ' : char('0' + (i * 7) % 10);
    return b;
}

QString cargaTexto() {
    QString t = QString::fromLatin1(cargaAnsi());
    t.replace(QChar(0x80), QChar(0x20AC));
    return t;
}

}  // namespace

class TstCodigos : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString archivo(const QString& nombre) const { return dir.filePath(nombre); }

private slots:
    void codigoBarras128_data() {
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("impar se completa") << "123" << QStringLiteral("}-?k~");
        // 06 es el apóstrofe, que sale duplicado; el control 8 es ")".
        QTest::newRow("apostrofe") << "06" << QStringLiteral("}'')~");
        QTest::newRow("88, control 90") << "88" << QStringLiteral("}y\u00A1~");
        QTest::newRow("90, control 92") << "90" << QStringLiteral("}\u00A1\u00A3~");
        QTest::newRow("98, control 100") << "98" << QStringLiteral("}\u00A9\u00B0~");
        QTest::newRow("99, control 101") << "99" << QStringLiteral("}\u00AA\u00B1~");
        QTest::newRow("0050, control 102") << "0050" << QStringLiteral("}!S\u00B2~");
        QTest::newRow("vacio") << "" << QString();
        QTest::newRow("letra") << "12a4" << QString();
        QTest::newRow("signo") << "-12" << QString();
        QTest::newRow("decimal") << "1.5" << QString();
        QTest::newRow("blanco") << "12 4" << QString();
        QTest::newRow("digitos no latinos") << QStringLiteral("\u0661\u0662") << QString();
    }
    void codigoBarras128() {
        QFETCH(QString, digitos);
        QFETCH(QString, texto);
        QCOMPARE(CodigoBarras128(digitos), texto);
    }

    // Las barras que se dibujan del texto de fuente las lee un lector como los mismos dígitos, con los
    // apóstrofes duplicados o ya simples.
    void barrasSeLeen_data() {
        QTest::addColumn<QString>("digitos");
        QTest::newRow("123") << "123";
        QTest::newRow("39 digitos") << "981201234567862024030000012345678920240";
        QTest::newRow("todos los pares") << digitosDePares(0, 99);
        QTest::newRow("control 100") << "98";
        QTest::newRow("control 101") << "99";
        QTest::newRow("control 102") << "0050";
        QTest::newRow("un 06") << "0612";
        QTest::newRow("dos 06 seguidos") << "0606";
        QTest::newRow("06 al final y en el control") << "1006";
    }
    void barrasSeLeen() {
        REQUIERE_LECTOR();
        QFETCH(QString, digitos);
        const QString texto = CodigoBarras128(digitos);
        QString simple = texto;
        simple.replace(QStringLiteral("''"), QStringLiteral("'"));
        const QList<int> anchos = ModulosCode128(texto);
        QVERIFY(!anchos.isEmpty());
        QCOMPARE(ModulosCode128(simple), anchos);

        const QString png = archivo(QStringLiteral("code128-%1.png").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QVERIFY(dibujarCode128(anchos).save(png));
        const QString esperado = digitos.size() % 2 ? digitos + QLatin1Char('0') : digitos;
        QCOMPARE(QString::fromLatin1(leer(png, QStringLiteral("Code128"))), esperado);
    }

    void textosAjenosNoDanBarras_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("vacio") << QString();
        QTest::newRow("sin inicio") << QStringLiteral("-?k~");
        QTest::newRow("sin parada") << QStringLiteral("}-?k");
        QTest::newRow("caracter ajeno") << QStringLiteral("}-\u00E9k~");
        QTest::newRow("solo inicio y parada") << QStringLiteral("}~");
    }
    void textosAjenosNoDanBarras() {
        QFETCH(QString, texto);
        QVERIFY(ModulosCode128(texto).isEmpty());
    }

    void pdf417SeLee() {
        REQUIERE_LECTOR();
        const QString texto = cargaTexto();
        QCOMPARE(texto.size(), 478);
        QVERIFY(CodificarPDF417(texto));
        const QImage img = ImagenPDF417(texto);
        QVERIFY(!img.isNull());
        const QString png = archivo(QStringLiteral("pdf417.png"));
        QVERIFY(conMargen(img, 20).save(png));
        QCOMPARE(leer(png, QStringLiteral("PDF417")), cargaAnsi());
    }

    // Un texto rechazado no deja el anterior como último codificado: no se guarda una imagen vieja.
    void rechazoNoGuardaImagen() {
        prueba::Entorno entorno;
        auto bd = prueba::Entorno::abrir(entorno.copiarEntregada(entorno.ruta(QStringLiteral("datos"))));
        GrabadorMensajes mensajes;
        QVERIFY(CodificarPDF417(QStringLiteral("202")));
        QVERIFY(!CodificarPDF417(QString()));
        QVERIFY(!CodificarPDF417(QString(3000, QLatin1Char('x')) + QString(3000, QChar(0xE9))));
        QVERIFY(ultimoErrorPDF417() != 0);
        QVERIFY(!GenerarImagenPDF(*bd, QStringLiteral("20123456786")));
        QCOMPARE(bd->escalar(QStringLiteral("SELECT COUNT(*) FROM PDF")).toInt(), 0);
        QVERIFY(mensajes.mostrados.isEmpty());
    }

    // La tabla se crea si falta y queda con una sola fila: la de la última CUIT y su imagen.
    void imagenGuardadaReemplazaLaAnterior() {
        REQUIERE_LECTOR();
        prueba::Entorno entorno;
        auto bd = prueba::Entorno::abrir(entorno.copiarEntregada(entorno.ruta(QStringLiteral("datos"))));
        bd->ejecutar(QStringLiteral("DROP TABLE PDF"));
        GrabadorMensajes mensajes;

        QVERIFY(CodificarPDF417(QStringLiteral("202201234567862024031")));
        QVERIFY(GenerarImagenPDF(*bd, QStringLiteral("20123456786")));
        // Una fila de más (de una base vieja) con la misma CUIT que viene tampoco queda.
        bd->ejecutar(QStringLiteral("INSERT INTO PDF (nCuit, PDFCode) VALUES (30712345678, X'00')"));
        const QString segundo = QStringLiteral("203307123456782024050000000000000000000012345");
        QVERIFY(CodificarPDF417(segundo));
        QVERIFY(GenerarImagenPDF(*bd, QStringLiteral("30-71234567-8")));

        QVERIFY(mensajes.mostrados.isEmpty());
        const auto filas = bd->filas(QStringLiteral("SELECT nCuit, PDFCode FROM PDF"));
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas[0][0].toDouble(), 30712345678.0);
        const QString png = archivo(QStringLiteral("guardada.png"));
        QImage guardada;
        QVERIFY(guardada.loadFromData(filas[0][1].toByteArray(), "PNG"));
        QVERIFY(conMargen(guardada, 20).save(png));
        QCOMPARE(leer(png, QStringLiteral("PDF417")), segundo.toLatin1());
    }

    // Un error se muestra con su número, su descripción y la etiqueta, y la tabla queda como estaba.
    void errorSeMuestraYNoCambiaNada() {
        prueba::Entorno entorno;
        auto bd = prueba::Entorno::abrir(entorno.copiarEntregada(entorno.ruta(QStringLiteral("datos"))));
        bd->ejecutar(QStringLiteral("INSERT INTO PDF (nCuit, PDFCode) VALUES (20123456786, X'01'), (30712345678, X'02')"));
        bd->ejecutar(QStringLiteral("CREATE TRIGGER impedir BEFORE UPDATE ON PDF BEGIN SELECT RAISE(ABORT, 'bloqueada'); END"));
        GrabadorMensajes mensajes;
        QVERIFY(CodificarPDF417(QStringLiteral("201")));

        QVERIFY(!GenerarImagenPDF(*bd, QStringLiteral("27111111113"), QStringLiteral("=> ImagenPDF")));
        QVERIFY(!GenerarImagenPDF(*bd, QStringLiteral("no es cuit")));

        QCOMPARE(mensajes.mostrados.size(), 2);
        QVERIFY2(QRegularExpression(QStringLiteral("^Error \\d+\\n[^\\n]*bloqueada[^\\n]*\\n=> ImagenPDF$"))
                     .match(mensajes.mostrados[0].texto).hasMatch(),
                 qPrintable(mensajes.mostrados[0].texto));
        QCOMPARE(mensajes.mostrados[1].texto, QStringLiteral("Error 13\nNo coinciden los tipos.\n=> GenerarImagenPDF"));
        for (const auto& m : mensajes.mostrados) {
            QCOMPARE(m.icono, Icono::Ninguno);
            QCOMPARE(m.titulo, kTituloAplicacion);
        }
        QCOMPARE(bd->escalar(QStringLiteral("SELECT group_concat(hex(PDFCode)) FROM (SELECT PDFCode FROM PDF ORDER BY nCuit)"))
                     .toString(),
                 QStringLiteral("01,02"));
    }
};

QTEST_MAIN(TstCodigos)
#include "tst_codigos.moc"
