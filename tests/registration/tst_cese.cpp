// Formulario 2275 de cese total de actividades: reglas (grabación, PDF417 con las actividades,
// impresión leída del PDF) y la ventana manejada como el usuario.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "apoyo/entorno.h"
#include "registration/lectura.h"
#include "apoyo/modal.h"
#include "apoyo/teclado.h"
#include "common/codigos.h"
#include "common/impresion.h"
#include "core/basedatos.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "registration/cese.h"
#include "registration/ventanas/frmP110d.h"

using namespace rvx;
using namespace rvx::inscripcion;

namespace {

constexpr qint64 kCuit = 20123456786;
// Eleven codes for ten slots: esperado reads only the first ten, and the eleventh lets the "once"
// row of textoPDF417 go one past the limit.
const QList<qint64> kCodigos{110010, 110020, 110030, 110040, 110050, 110060, 110070, 110080, 110090, 110100, 110110};

// Writes n detail rows for kCuit, numbered 1 to n in nRubro, carrying the first n codes in order,
// all with nAlicuota 1; n must not exceed the eleven entries of kCodigos. With n = 3 the rows hold
// 110010, 110020 and 110030.
void actividades(int n) {
    for (int i = 0; i < n; ++i)
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, ?, ?, 1)"),
                      {double(kCuit), i + 1, double(kCodigos[i])});
}

// The real address handed to grabarCese sets only street name, number and locality. The floor,
// department and other real-address columns keep their defaults, which is why grabacion expects an
// empty cPisoDomR and esperado has blank real-address fields.
domicilio::Domicilio real() {
    domicilio::Domicilio d;
    d.nombreCalle = QStringLiteral("San Martín");
    d.numero = 1200;
    d.codigoLocalidad = 5001;
    return d;
}

// Short aliases for the two helpers esperado is built from.
const auto t = prueba::ancho;
const auto n = prueba::ceros;

// Builds the text the 2275 code must hold for cantidad activities, without using the program's
// rules. It starts with the prefix 104 and the C.U.I.T., then the name and legal address from the
// row inserted in init, the real address from real(), N, the date 20240630, and ten code slots.
// Blank fields such as floor or department go in as empty strings of their width.
QString esperado(int cantidad) {
    QString s = QStringLiteral("104") + n(kCuit, 11) + t(QStringLiteral("PANADERÍA LA ESPIGA"), 30) + n(20, 4) + t(QStringLiteral("Belgrano"), 22) +
                t(QStringLiteral("Centro"), 15) + n(455, 5) + t(QString(), 2) + t(QString(), 3) + t(QString(), 6) + t(QString(), 15) + n(5001, 5) +
                n(0, 4) + t(QStringLiteral("San Martín"), 22) + t(QString(), 15) + n(1200, 5) + t(QString(), 2) + t(QString(), 3) +
                t(QString(), 6) + t(QString(), 15) + n(5001, 5) + QStringLiteral("N") + QStringLiteral("20240630");
    // Slots past cantidad are six zeros; with cantidad 3 the text ends with 110010, 110020, 110030
    // and then seven "000000" groups.
    for (int i = 0; i < 10; ++i) s += i < cantidad ? n(kCodigos[i], 6) : QStringLiteral("000000");
    return s;
}

}  // namespace

// Each test starts in a fresh working environment built by init and torn down by cleanup, so rows
// inserted by one test are not seen by the next.
class TstCese : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Records the messages the code under test shows; the tests compare its textos().last() with
    // the expected wording.
    std::unique_ptr<GrabadorMensajes> mensajes_;

private slots:
    void init() {
        // The default locale is set before the environment and the window exist, so everything
        // created afterwards picks up Spanish (Argentina).
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo();
        qputenv("RVX_APLICACION", QByteArrayLiteral(RVX_DIR_APLICACION));  // las plantillas del armado
        mensajes_ = std::make_unique<GrabadorMensajes>();
        // The one taxpayer of these tests, type 'D', with legal street code 20 and locality 5001.
        // It has no floor, department, postal code or phone, which is why those legal-address
        // fields are blank in esperado.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cTipoCont, cRazSoc, nCodCalle, cNomCalle, cBarrioDom, nNroDom, nCodLoc) "
                                     "VALUES (?, 'D', 'PANADERÍA LA ESPIGA', 20, 'Belgrano', 'Centro', 455, 5001)"),
                      {double(kCuit)});
    }
    // Teardown runs in the reverse order of init: the message recorder goes first, then the
    // database is closed, and only then is the environment that holds it released.
    void cleanup() {
        mensajes_.reset();
        cerrarBaseDatos();
        entorno_.reset();
    }

    // Sin fila de InicioActiv se agrega una con sólo el domicilio real y la fecha (un piso vacío, texto
    // vacío); con fila, se actualizan esas columnas y las demás quedan.
    void grabacion() {
        // No InicioActiv row exists yet, so this call has to insert one.
        QVERIFY(grabarCese(bd(), kCuit, QDate(2024, 6, 30), real()));
        // The unset floor comes back as an empty string rather than NULL, while fInicioAct, which
        // grabarCese does not write, stays NULL.
        QCOMPARE(bd().filas(QStringLiteral("SELECT cNomCalleR, cPisoDomR, fCese, fInicioAct FROM InicioActiv"))[0],
                 (QVariantList{QStringLiteral("San Martín"), QString(QLatin1String("")), QStringLiteral("2024-06-30"), QVariant()}));
        // Puts a value in a column the cese does not touch, to show that the second save updates
        // the row instead of replacing it.
        bd().ejecutar(QStringLiteral("UPDATE InicioActiv SET fInicioAct = '2020-01-01'"));
        QVERIFY(grabarCese(bd(), kCuit, QDate(2024, 7, 1), real()));
        // After the second save there is one row with the new date, and fInicioAct is still
        // 2020-01-01.
        QCOMPARE(bd().filas(QStringLiteral("SELECT count(*), fCese, fInicioAct FROM InicioActiv"))[0],
                 (QVariantList{1, QStringLiteral("2024-07-01"), QStringLiteral("2020-01-01")}));
        // validarCese checks the date first and then the address; each call here breaks only one
        // of them and reads the texto of what it returns.
        QCOMPARE(validarCese(QDate(), {real(), true})->texto, QStringLiteral("Fecha Inválida."));
        QCOMPARE(validarCese(QDate(2024, 1, 1), {domicilio::Domicilio{}, true})->texto, QStringLiteral("Ingrese un  nombre de calle"));
    }

    // Three activities leave seven empty slots, ten fill them all, and eleven are one more than
    // the code can hold.
    void textoPDF417_data() {
        QTest::addColumn<int>("cantidad");
        QTest::newRow("tres") << 3;
        QTest::newRow("diez") << 10;
        QTest::newRow("once: no hay código") << 11;
    }
    void textoPDF417() {
        QFETCH(int, cantidad);
        actividades(cantidad);
        QVERIFY(grabarCese(bd(), kCuit, QDate(2024, 6, 30), real()));
        const auto datos = datosPDF2275(bd(), kCuit, QDate(2024, 6, 30));
        // Past ten activities datosPDF2275 returns nothing, so no code text is built.
        if (cantidad > 10) {
            QVERIFY(!datos);
            return;
        }
        QVERIFY(datos);
        // The length is compared before the content, so a missing or extra field shows up as a
        // plain size difference.
        QCOMPARE(datos->size(), kLargoPDF2275);
        QCOMPARE(*datos, esperado(cantidad));
    }

    // La ventana: se carga el C.U.I.T., se escribe la fecha, se graba (los campos quedan trabados), se
    // imprime; sin actividades, el aviso; impreso a PDF, el código leído es el esperado.
    void ventanaEImpresion() {
        frmP110d f;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Acts like a user on a field: click, wait for focus, select everything so the typed text
        // replaces it, then type. Tab then leaves the field, so whatever the window does on
        // leaving it runs before the next step.
        auto tipear = [&](const char* nombre, const QString& texto) {
            auto* c = f.findChild<QLineEdit*>(QString::fromLatin1(nombre));
            QTest::mouseClick(c, Qt::LeftButton);
            QTRY_VERIFY(c->hasFocus());
            c->selectAll();
            prueba::escribir(c, texto);
            QTest::keyClick(c, Qt::Key_Tab);
        };
        auto boton = [&](const char* nombre) { return f.findChild<QPushButton*>(QString::fromLatin1(nombre)); };
        tipear("mskCuit", QStringLiteral("20123456786"));
        // Leaving the C.U.I.T. field loads the taxpayer; the label shows the name from the row
        // inserted in init.
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("lblContribuyente"))->text(), QStringLiteral("PANADERÍA LA ESPIGA"));
        // 31022024 would be 31 February, so saving is refused with the date message and nothing is
        // written.
        tipear("fudfCese", QStringLiteral("31022024"));
        QTest::mouseClick(boton("cmdActualizar"), Qt::LeftButton);
        QCOMPARE(mensajes_->textos().last(), QStringLiteral("Fecha Inválida."));
        tipear("fudfCese", QStringLiteral("30062024"));
        tipear("txtcNomCalleR", QStringLiteral("San Martín"));
        tipear("msknNroDomR", QStringLiteral("1200"));
        tipear("msknCodLocR", QStringLiteral("5001"));
        QTest::mouseClick(boton("cmdActualizar"), Qt::LeftButton);
        // With a valid date and the real street, number and locality, the save goes through.
        // Afterwards the date field is locked and printing is available.
        QCOMPARE(bd().escalar(QStringLiteral("SELECT fCese FROM InicioActiv")).toString(), QStringLiteral("2024-06-30"));
        QVERIFY(!f.findChild<QLineEdit*>(QStringLiteral("fudfCese"))->isEnabled());
        QVERIFY(boton("cmdImprimir")->isEnabled());

        // No activities exist for this C.U.I.T. yet, so printing stops with the notice instead of
        // opening a preview.
        QTest::mouseClick(boton("cmdImprimir"), Qt::LeftButton);
        QCOMPARE(mensajes_->textos().last(),
                 QStringLiteral("No puede imprimirse el formulario, dado que el contribuyente no tiene informadas actividades. "));
        // The three rows go straight into the database while the window stays open; the next click
        // on Imprimir finds them.
        actividades(3);
        bool vista = false;
        // The handler runs when the preview dialog shows, marks that it was seen and rejects it,
        // so nothing is printed. If the dialog never shows, the recorded messages joined with '|'
        // become the failure text.
        prueba::cuandoAparezca([&](QPrintPreviewDialog* d) {
            vista = true;
            d->reject();
        });
        QTest::mouseClick(boton("cmdImprimir"), Qt::LeftButton);
        QTRY_VERIFY2(vista, qPrintable(mensajes_->textos().join(QLatin1Char('|'))));

        REQUIERE_LECTORES();
        // From here on the form is printed to a PDF file and read back.
        const QString pdf = entorno_->ruta(QStringLiteral("2275.pdf"));
        {
            // The braces end salida before the file is read, once terminar has reported no error.
            SalidaPDF salida(pdf, false);
            QVERIFY(imprimirCese(bd(), kCuit, QDate(2024, 6, 30), salida));
            QVERIFY(!salida.terminar().hay());
        }
        const QString texto = prueba::textoPDF(pdf);
        // The printed text must carry the date as dd/MM/yyyy, the name and the description of one
        // of the three activities.
        for (const QString& s : {QStringLiteral("30/06/2024"), QStringLiteral("PANADERÍA LA ESPIGA"), QStringLiteral("Cultivo de olivo")})
            QVERIFY2(texto.contains(s), qPrintable(s));
        // The barcode read from the PDF must be exactly the text esperado(3) builds, taken as
        // TextoAnsi.
        QCOMPARE(prueba::pdf417(pdf), TextoAnsi(esperado(3)));
    }
};

QTEST_MAIN(TstCese)
#include "tst_cese.moc"
