// Parámetros: carga de la fila de preferencias, grabación con sus importes y módulos, los menús
// de la ventana principal al guardar, y los comandos del menú "Sistema" que abren los ajustes.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/modal.h"
#include "apoyo/teclado.h"
#include "common/validacion.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/rowset.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "settings/parametros.h"
#include "settings/ventanas/frmp130.h"
#include "settings/ventanas/menus_ajustes.h"

using namespace rvx;
using prueba::reemplazar;

namespace {

// The columns compared before and after saving. guardarSinModulos depends on this order, since it
// zeroes indices 0 to 2, which are lBoleta2044, lRetYPer and lPagCta.
const QString kFila = QStringLiteral(
    "SELECT lBoleta2044, lRetYPer, lPagCta, lSellos, nPorcRec, nGastoAdm, nAlicPCta, FecVencRet, FecVencPer FROM [8264Pref]");

// Object names of the visible top-level menu actions, in menu-bar order, so the bar's state can be
// compared as a list.
QStringList menusVisibles(MDIfrmPpal& v) {
    QStringList r;
    for (QAction* a : v.menuBar()->actions())
        if (a->isVisible()) r << a->objectName();
    return r;
}

// Aborts the whole run with the control's name instead of returning null, so a renamed control is
// reported by name rather than crashing later.
template <typename T>
T* control(QWidget& d, const char* nombre) {
    T* c = d.findChild<T*>(QString::fromLatin1(nombre));
    if (!c) qFatal("falta el control %s", nombre);
    return c;
}

}  // namespace

class TstParametros : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;

    // Keeps the application's decimal symbol in step with the locale, taking the first character
    // of the locale's decimal point, such as ',' for es_AR.
    static void fijarRegional(const QLocale& regional) {
        QLocale::setDefault(regional);
        FijarSimboloDecimal(regional.decimalPoint().at(0));
    }

private slots:
    // The menu commands are registered once for the run, before any MDIfrmPpal is built.
    // sinPreferencias and comandosDelMenu trigger them.
    void initTestCase() { registrarMenusAjustes(); }

    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        const QString carpeta = entorno_->baseDeTrabajo(QStringLiteral("datos"));
        fijarRegional(QLocale(QLocale::Spanish, QLocale::Argentina));
    }
    void cleanup() {
        cerrarBaseDatos();
        entorno_.reset();
        QLocale::setDefault(QLocale::c());
        FijarSimboloDecimal(QChar());
    }

    // Los módulos que lee el arranque. Ante cualquier error, también una tabla sin filas, el aviso
    // «LeerParámetros» y todos apagados.
    void modulosDeLasPreferencias() {
        // Each flag maps to one Modulos member: 1 turns it on and 0 turns it off.
        bd().ejecutar(QStringLiteral("UPDATE [8264Pref] SET lBoleta2044 = 1, lRetYPer = 0, lPagCta = 1, lSellos = 0"));
        const Modulos m = LeerParametros();
        QVERIFY(m.boleta && !m.retYPer && m.pagCta && !m.sellos);
        // Once the table is gone, reading must fail, show exactly one notice and return every
        // module off.
        bd().ejecutar(QStringLiteral("DROP TABLE [8264Pref]"));
        GrabadorMensajes mensajes;
        const Modulos ninguno = LeerParametros();
        QVERIFY(!ninguno.alguno());
        QCOMPARE(mensajes.mostrados.size(), 1);
        QVERIFY(mensajes.mostrados[0].texto.startsWith(QStringLiteral("Número de error: 3078\n")));
        QVERIFY(mensajes.mostrados[0].texto.endsWith(QStringLiteral("\n«LeerParámetros»")));
    }
    void preferenciasSinFila() {
        // A table with no rows is also an error. The notice carries the application title and no
        // icon, and every module is off.
        bd().ejecutar(QStringLiteral("DELETE FROM [8264Pref]"));
        GrabadorMensajes mensajes;
        QVERIFY(!LeerParametros().alguno());
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Número de error: 3021\nNo hay registro actual.\n«LeerParámetros»")});
        QCOMPARE(mensajes.mostrados[0].titulo, kTituloAplicacion);
        QCOMPARE(mensajes.mostrados[0].icono, Icono::Ninguno);
    }

    // The same stored amounts are shown with the locale's decimal symbol. Four stored decimals are
    // shown in full, not cut to two.
    void cargaMuestraLoGuardado_data() {
        QTest::addColumn<QLocale>("regional");
        QTest::addColumn<QString>("recargo");
        QTest::addColumn<QString>("gasto");
        QTest::addColumn<double>("valorRecargo");
        QTest::addColumn<double>("valorGasto");
        QTest::newRow("es_AR") << QLocale(QLocale::Spanish, QLocale::Argentina) << "2,5" << "1234,5" << 2.5 << 1234.5;
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "2.5" << "1234.5" << 2.5 << 1234.5;
        // Moneda: los cuatro decimales guardados se ven enteros.
        QTest::newRow("es_AR, cuatro decimales") << QLocale(QLocale::Spanish, QLocale::Argentina) << "2,3456" << "10,1234" << 2.3456
                                                 << 10.1234;
        QTest::newRow("en_US, cuatro decimales") << QLocale(QLocale::English, QLocale::UnitedStates) << "2.3456" << "10.1234" << 2.3456
                                                 << 10.1234;
    }
    void cargaMuestraLoGuardado() {
        QFETCH(QLocale, regional);
        QFETCH(QString, recargo);
        QFETCH(QString, gasto);
        QFETCH(double, valorRecargo);
        QFETCH(double, valorGasto);
        fijarRegional(regional);
        // Values are bound to the ? placeholders in order: recargo first, then gasto.
        bd().ejecutar(QStringLiteral("UPDATE [8264Pref] SET nPorcRec = ?, nGastoAdm = ?, lBoleta2044 = 1, lRetYPer = 0, "
                                     "lPagCta = 1, lSellos = 0"),
                      {valorRecargo, valorGasto});
        GrabadorMensajes mensajes;
        // The dialog reads the preferences row when it is constructed; cargado() reports whether
        // that read succeeded.
        frmp130 d(nullptr);
        QVERIFY(d.cargado());
        QVERIFY(mensajes.mostrados.isEmpty());
        QCOMPARE(d.windowTitle(), QStringLiteral("Parámetros"));
        QCOMPARE(control<QLineEdit>(d, "TxtRec")->text(), recargo);
        QCOMPARE(control<QLineEdit>(d, "TxtGtoAdm")->text(), gasto);
        QVERIFY(control<QCheckBox>(d, "chkIB")->isChecked());
        QVERIFY(!control<QCheckBox>(d, "chkAGEN")->isChecked());
        QVERIFY(control<QCheckBox>(d, "chkPCTA")->isChecked());
        QVERIFY(!control<QCheckBox>(d, "chkSellos")->isChecked());

        // Solo el marco de la pestaña elegida está habilitado; Sellos nunca se ve.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* pestanas = control<QTabWidget>(d, "TabStrip");
        QCOMPARE(pestanas->currentIndex(), 0);
        QCOMPARE(pestanas->tabText(0), QStringLiteral("&Generales"));
        QCOMPARE(pestanas->tabText(1), QStringLiteral("&Módulos"));
        // Both tab frames share one object name and are told apart by their "indice" property.
        const QList<QFrame*> marcos = d.findChildren<QFrame*>(QStringLiteral("fraPreferencias"));
        QCOMPARE(marcos.size(), 2);
        auto marco = [&](int i) {
            for (QFrame* f : marcos)
                if (f->property("indice").toInt() == i) return f;
            return static_cast<QFrame*>(nullptr);
        };
        QVERIFY(marco(0)->isEnabled() && !marco(1)->isEnabled());
        pestanas->setCurrentIndex(1);
        QVERIFY(!marco(0)->isEnabled() && marco(1)->isEnabled());
        QVERIFY(control<QCheckBox>(d, "chkIB")->isVisible());
        QVERIFY(!control<QCheckBox>(d, "chkSellos")->isVisible());
    }

    // Con todos los módulos a la vista apagados, los menús se ocultan al guardar; Sellos, que no se
    // ve, conserva lo guardado, y la fila conserva el resto de sus valores.
    void guardarSinModulos_data() {
        // Switching off the three visible modules leaves only Sistema and Ayuda, unless lSellos is
        // 1, in which case the two declaration and printing menus stay.
        QTest::addColumn<int>("sellos");
        QTest::addColumn<QStringList>("barra");
        QTest::newRow("sin Sellos") << 0 << QStringList{"mnuSistema", "mnuAyuda"};
        QTest::newRow("con Sellos") << 1 << QStringList{"mnuSistema", "mnuDeclaracionesJuradas", "mnuImpresiones", "mnuAyuda"};
    }
    void guardarSinModulos() {
        QFETCH(int, sellos);
        QFETCH(QStringList, barra);
        bd().ejecutar(QStringLiteral("UPDATE [8264Pref] SET lSellos = ?"), {sellos});
        // Snapshot of the row before saving; value(0) is the first and only row.
        QVariantList antes = bd().filas(kFila).value(0);

        MDIfrmPpal principal;
        principal.AjustarMenues(LeerParametros());
        // With the sample preferences, the bar shows six menus before any change.
        QCOMPARE(menusVisibles(principal).size(), 6);

        GrabadorMensajes mensajes;
        // The confirmation is answered Si so the save goes ahead.
        mensajes.responder(Si);
        frmp130 d(&principal);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        control<QTabWidget>(d, "TabStrip")->setCurrentIndex(1);
        for (const char* n : {"chkIB", "chkAGEN", "chkPCTA"}) {
            control<QCheckBox>(d, n)->click();
            // Each click must leave the box unchecked, so all three start checked in the sample.
            QVERIFY2(!control<QCheckBox>(d, n)->isChecked(), n);
        }
        control<QPushButton>(d, "CmdAct")->click();

        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Confirma la actualización.")});
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Parámetros"));
        QCOMPARE(mensajes.mostrados[0].icono, Icono::Pregunta);
        QCOMPARE(mensajes.mostrados[0].botones, Botones::SiNo);

        QCOMPARE(menusVisibles(principal), barra);
        QVERIFY(principal.findChild<QAction*>(QStringLiteral("mnuParametros"))->isVisible());
        QCOMPARE(principal.findChild<QAction*>(QStringLiteral("mnuCalendarioFiscal"))->isVisible(), sellos != 0);

        const QList<QVariantList> filas = bd().filas(kFila);
        QCOMPARE(filas.size(), 1);
        // Expected row: the three visible flags become 0, and lSellos and the amounts keep their
        // saved values. Columns are compared one at a time so a failure names the index.
        antes[0] = antes[1] = antes[2] = 0;
        for (int i = 0; i < antes.size(); ++i) QVERIFY2(RowSet::mismosValores(filas[0][i], antes[i]), qPrintable(QString::number(i)));
        // After saving, focus moves to CmdSalir and the dialog stays open.
        QCOMPARE(d.focusWidget(), control<QPushButton>(d, "CmdSalir"));
        QVERIFY(d.isVisible());
    }

    // El punto escribe el símbolo decimal del usuario; lo guardado es el número, con dos decimales.
    void importesConTeclaPunto_data() {
        QTest::addColumn<QLocale>("regional");
        QTest::newRow("es_AR") << QLocale(QLocale::Spanish, QLocale::Argentina);
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    }
    void importesConTeclaPunto() {
        QFETCH(QLocale, regional);
        fijarRegional(regional);
        const QString sep = regional.decimalPoint();
        GrabadorMensajes mensajes;
        mensajes.responder(Si);
        frmp130 d(nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* recargo = control<QLineEdit>(d, "TxtRec");
        auto* gasto = control<QLineEdit>(d, "TxtGtoAdm");
        // reemplazar types the text. The '.' key produces the locale's separator, so "2.5" reads
        // "2,5" in es_AR.
        reemplazar(recargo, QStringLiteral("2.5"));
        reemplazar(gasto, QStringLiteral("1234.567"));
        QCOMPARE(recargo->text(), QStringLiteral("2") + sep + QStringLiteral("5"));
        QCOMPARE(gasto->text(), QStringLiteral("1234") + sep + QStringLiteral("567"));
        control<QPushButton>(d, "CmdAct")->click();
        QCOMPARE(mensajes.mostrados.size(), 1);
        const QVariantList fila = bd().filas(QStringLiteral("SELECT nPorcRec, nGastoAdm FROM [8264Pref]")).value(0);
        QCOMPARE(fila.value(0).toDouble(), 2.5);
        // The stored value is the number itself; 1234.567 keeps its third decimal.
        QCOMPARE(fila.value(1).toDouble(), 1234.567);  // moneda: cuatro decimales
    }

    // Recargo y gasto son moneda: un "Actualizar" que solo cambia un módulo no los redondea, y lo
    // que pasa de cuatro decimales se redondea a cuatro.
    void importesConCuatroDecimales() {
        // Four-decimal amounts and lRetYPer on, so the first save changes only the module.
        bd().ejecutar(QStringLiteral("UPDATE [8264Pref] SET nPorcRec = 2.3456, nGastoAdm = 10.1234, lRetYPer = 1"));
        GrabadorMensajes mensajes;
        mensajes.responder(Si);
        frmp130 d(nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        control<QTabWidget>(d, "TabStrip")->setCurrentIndex(1);
        control<QCheckBox>(d, "chkAGEN")->click();
        control<QPushButton>(d, "CmdAct")->click();
        QCOMPARE(bd().filas(QStringLiteral("SELECT nPorcRec, nGastoAdm, lRetYPer FROM [8264Pref]")),
                 (QList<QVariantList>{{2.3456, 10.1234, 0LL}}));

        mensajes.responder(Si);
        control<QTabWidget>(d, "TabStrip")->setCurrentIndex(0);
        // Five decimals are rounded to four: 1.23456 becomes 1.2346 because the fifth digit is 6.
        reemplazar(control<QLineEdit>(d, "TxtGtoAdm"), QStringLiteral("1.23456"));
        control<QPushButton>(d, "CmdAct")->click();
        QCOMPARE(bd().escalar(QStringLiteral("SELECT nGastoAdm FROM [8264Pref]")).toDouble(), 1.2346);
    }

    // La lectura de un importe de moneda: la regla común de los importes, redondeada a cuatro
    // decimales sobre lo escrito (0,01275 es 0,0128 aunque el double quede por debajo de la mitad).
    void lecturaDeMoneda_data() {
        QTest::addColumn<QLocale>("regional");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("numero");
        QTest::addColumn<double>("valor");
        const QLocale ar(QLocale::Spanish, QLocale::Argentina), us(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("mitad, es_AR") << ar << "0,01275" << true << 0.0128;
        QTest::newRow("mitad, en_US") << us << "0.01275" << true << 0.0128;
        // In es_AR the dot still reads as a decimal point in "2.5". Alongside a comma, as in
        // "1.234,5", it is a thousands separator.
        QTest::newRow("punto bajo es_AR") << ar << "2.5" << true << 2.5;
        QTest::newRow("miles es_AR") << ar << "1.234,5" << true << 1234.5;
        QTest::newRow("vacío") << ar << "" << false << 0.0;
        QTest::newRow("blancos") << ar << "  " << false << 0.0;
        QTest::newRow("letras") << ar << "2,5a" << false << 0.0;
        // In en_US a comma with only one digit after it is not a valid thousands group, so "3,5"
        // is rejected.
        QTest::newRow("coma de miles en_US") << us << "3,5" << false << 0.0;
    }
    void lecturaDeMoneda() {
        QFETCH(QLocale, regional);
        QFETCH(QString, texto);
        QFETCH(bool, numero);
        QFETCH(double, valor);
        fijarRegional(regional);
        // An empty optional means the text is not a number; no value is compared then.
        const std::optional<double> leido = leerImporteMoneda(texto);
        QCOMPARE(leido.has_value(), numero);
        if (numero) QCOMPARE(*leido, valor);
    }

    // Un importe vacío: el aviso nombra el campo, el foco queda en él y no se guarda nada.
    void importeVacioNombraElCampo_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("recargo") << "TxtRec" << "Debe ingresar un importe en «Recargo Mensual %».";
        QTest::newRow("gasto") << "TxtGtoAdm" << "Debe ingresar un importe en «Gasto Administrativo».";
    }
    // The check runs after the Si answer. It moves back to the first tab, puts focus in the empty
    // field and leaves the row unchanged.
    void importeVacioNombraElCampo() {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        const QList<QVariantList> antes = bd().filas(kFila);
        GrabadorMensajes mensajes;
        mensajes.responder(Si);
        frmp130 d(nullptr);
        d.show();
        // The window must be active for the focus check at the end to hold.
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* vacio = d.findChild<QLineEdit*>(campo);
        reemplazar(vacio, QString());
        control<QTabWidget>(d, "TabStrip")->setCurrentIndex(1);
        control<QPushButton>(d, "CmdAct")->click();
        QCOMPARE(mensajes.textos(), (QStringList{QStringLiteral("Confirma la actualización."), texto}));
        QCOMPARE(mensajes.mostrados[1].titulo, QStringLiteral("Parámetros"));
        QCOMPARE(mensajes.mostrados[1].icono, Icono::Exclamacion);
        QCOMPARE(control<QTabWidget>(d, "TabStrip")->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), vacio);
        QCOMPARE(bd().filas(kFila), antes);
    }

    // Ni un "No" ni un importe que no se puede leer dejan cambios, en la base ni en los menús; un
    // intento fallido no impide guardar después.
    void nadaSeGuarda_data() {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QString>("recargo");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QString>("tituloUltimo");
        QTest::newRow("respuesta No") << int(No) << "9" << QStringList{"Confirma la actualización."} << "Parámetros";
        QTest::newRow("recargo vacío") << int(Si) << ""
                                       << QStringList{"Confirma la actualización.", "Debe ingresar un importe en «Recargo Mensual %»."}
                                       << "Parámetros";
    }
    // A failed attempt leaves the row and the menu bar exactly as they were. A retry answered Si
    // then saves the new recargo and also the checkbox changes made before the failure, which
    // hides mnuDDJJContribuyenteDirecto.
    void nadaSeGuarda() {
        QFETCH(int, respuesta);
        QFETCH(QString, recargo);
        QFETCH(QStringList, textos);
        QFETCH(QString, tituloUltimo);
        const QList<QVariantList> antes = bd().filas(kFila);
        MDIfrmPpal principal;
        principal.AjustarMenues(LeerParametros());
        const QStringList barraAntes = menusVisibles(principal);

        GrabadorMensajes mensajes;
        mensajes.responder(Respuesta(respuesta));
        frmp130 d(&principal);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        reemplazar(control<QLineEdit>(d, "TxtRec"), recargo);
        control<QTabWidget>(d, "TabStrip")->setCurrentIndex(1);
        control<QCheckBox>(d, "chkIB")->click();
        control<QCheckBox>(d, "chkAGEN")->click();
        control<QPushButton>(d, "CmdAct")->click();

        QCOMPARE(mensajes.textos(), textos);
        QCOMPARE(mensajes.mostrados.last().titulo, tituloUltimo);
        QCOMPARE(bd().filas(kFila), antes);
        QCOMPARE(menusVisibles(principal), barraAntes);
        QVERIFY(principal.findChild<QAction*>(QStringLiteral("mnuDDJJContribuyenteDirecto"))->isVisible());

        mensajes.responder(Si);
        control<QTabWidget>(d, "TabStrip")->setCurrentIndex(0);
        reemplazar(control<QLineEdit>(d, "TxtRec"), QStringLiteral("4"));
        control<QPushButton>(d, "CmdAct")->click();
        QCOMPARE(bd().escalar(QStringLiteral("SELECT nPorcRec FROM [8264Pref]")).toDouble(), 4.0);
        // lBoleta2044 is 0 because chkIB was clicked off before the first attempt, and that change
        // survived it.
        QCOMPARE(bd().escalar(QStringLiteral("SELECT lBoleta2044 FROM [8264Pref]")).toInt(), 0);
        QVERIFY(!principal.findChild<QAction*>(QStringLiteral("mnuDDJJContribuyenteDirecto"))->isVisible());
    }

    // Con la base tomada por otro al guardar: Reintentar repite la grabación cuando se libera;
    // Cancelar no guarda y los menús siguen mostrando lo que hay en la base.
    void baseOcupada_data() {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("guardado");
        QTest::newRow("Reintentar") << int(Reintentar) << true;
        QTest::newRow("Cancelar") << int(Cancelar) << false;
    }
    void baseOcupada() {
        QFETCH(int, respuesta);
        QFETCH(bool, guardado);
        MDIfrmPpal principal;
        principal.AjustarMenues(LeerParametros());
        // A second connection takes the write lock with BEGIN IMMEDIATE, so the dialog's save
        // finds the database busy.
        auto otra = prueba::Entorno::abrir(estado().ArchivoBase);
        otra->ejecutar(QStringLiteral("BEGIN IMMEDIATE"));
        // The handler answers the confirmation Si. At the busy prompt it releases and closes the
        // second connection before answering, so Reintentar finds the database free.
        GrabadorMensajes avisos([&](const Mensaje& m) {
            if (m.botones == Botones::SiNo) return Si;
            // Checking abierta() keeps a later busy prompt from rolling back a connection that is
            // already closed.
            if (otra->abierta()) {
                otra->ejecutar(QStringLiteral("ROLLBACK"));
                otra->cerrar();
            }
            return Respuesta(respuesta);
        });
        frmp130 d(&principal);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        reemplazar(control<QLineEdit>(d, "TxtRec"), QStringLiteral("7"));
        control<QTabWidget>(d, "TabStrip")->setCurrentIndex(1);
        control<QCheckBox>(d, "chkAGEN")->click();
        control<QPushButton>(d, "CmdAct")->click();

        QCOMPARE(avisos.mostrados.size(), 2);
        QCOMPARE(avisos.mostrados[1].botones, Botones::ReintentarCancelar);
        // Cancel leaves the sample values, 3.0 and lRetYPer 1, and mnuGeneracionDeDatos stays
        // visible because the menus follow what is in the database.
        QCOMPARE(bd().escalar(QStringLiteral("SELECT nPorcRec FROM [8264Pref]")).toDouble(), guardado ? 7.0 : 3.0);
        QCOMPARE(bd().escalar(QStringLiteral("SELECT lRetYPer FROM [8264Pref]")).toInt(), guardado ? 0 : 1);
        QCOMPARE(principal.findChild<QAction*>(QStringLiteral("mnuGeneracionDeDatos"))->isVisible(), !guardado);
    }

    // Enter pasa al campo siguiente sin disparar ningún botón; sobre un botón, lo pulsa.
    void enterComoTab() {
        GrabadorMensajes mensajes;
        frmp130 d(nullptr);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* recargo = control<QLineEdit>(d, "TxtRec");
        recargo->setFocus();
        QTest::keyClick(recargo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(d, "TxtGtoAdm"));
        // Enter on the last field must not press the default button: no notice appears and the
        // dialog stays open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QVERIFY(mensajes.mostrados.isEmpty());
        QVERIFY(d.isVisible());
        control<QPushButton>(d, "CmdAct")->setFocus();
        // Return on a focused button clicks it, which shows the confirmation.
        QTest::keyClick(control<QPushButton>(d, "CmdAct"), Qt::Key_Return);
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Confirma la actualización.")});
    }

    // Sin fila de preferencias: el aviso, y el diálogo no llega a mostrarse.
    void sinPreferencias() {
        bd().ejecutar(QStringLiteral("DELETE FROM [8264Pref]"));
        GrabadorMensajes mensajes;
        MDIfrmPpal principal;
        QWidget* aparecido = nullptr;
        // Every 20 ms any modal that opens is recorded and closed. After 100 ms none must have
        // appeared, only the notice.
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                aparecido = m;
                m->close();
            }
        });
        vigia.start(20);
        principal.findChild<QAction*>(QStringLiteral("mnuParametros"))->trigger();
        QTest::qWait(100);
        QVERIFY(!aparecido);
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("No se encontraron preferencias")});
        QCOMPARE(mensajes.mostrados[0].icono, Icono::Critico);
        // The status text shown while loading is cleared even when the dialog does not open.
        QCOMPARE(principal.mensajeActual(), QString());

        frmp130 d(nullptr);
        // A dialog built with no preferences row reports that it did not load. exec() returns
        // Rejected at once, and show() does not make it visible.
        QVERIFY(!d.cargado());
        QCOMPARE(d.exec(), int(QDialog::Rejected));
        d.show();
        QVERIFY(!d.isVisible());
    }

    // Los dos comandos abren su diálogo modal sobre la ventana principal, ya sin texto de carga;
    // Esc los cierra.
    void comandosDelMenu_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("dialogo");
        QTest::newRow("Parámetros") << "mnuParametros" << "frmp130";
        QTest::newRow("Calendario Fiscal") << "mnuCalendarioFiscal" << "frmP140";
    }
    void comandosDelMenu() {
        QFETCH(QString, menu);
        QFETCH(QString, dialogo);
        MDIfrmPpal principal;
        // mensajeMientras starts as "?", so if the callback never runs the empty-text check fails.
        QString abierto, mensajeMientras = QStringLiteral("?");
        QWidget* padre = nullptr;
        // While the modal is open, the callback records its name, its parent and the status text,
        // then closes it with Escape.
        prueba::cuandoAparezca([&](QDialog* m) {
            abierto = m->objectName();
            padre = m->parentWidget();
            mensajeMientras = principal.mensajeActual();
            QTest::keyClick(m, Qt::Key_Escape);
        });
        QAction* accion = principal.findChild<QAction*>(menu);
        QVERIFY(accion->isEnabled());
        accion->trigger();
        QCOMPARE(abierto, dialogo);
        QCOMPARE(padre, &principal);
        QCOMPARE(mensajeMientras, QString());
        // Escape closed the dialog, so no modal window remains.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TstParametros)
#include "tst_parametros.moc"
