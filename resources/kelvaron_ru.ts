<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name></name>
    <message>
        <source>Empty password</source>
        <translation>Пустой пароль</translation>
    </message>
    <message>
        <source>Password cannot be empty, try again</source>
        <translation>Пароль не может быть пустым, попробуйте ещё раз</translation>
    </message>
    <message>
        <source>Confirmation failed</source>
        <translation>Подтверждение не совпало</translation>
    </message>
    <message>
        <source>Restore failed</source>
        <translation>Восстановление не удалось</translation>
    </message>
    <message>
        <source>Cannot proceed, select backup file first</source>
        <translation>Невозможно продолжить: сначала выберите файл резервной копии</translation>
    </message>
    <message>
        <source>Kelvaron initialization failure, report to </source>
        <translation>Ошибка инициализации Kelvaron, сообщите по адресу </translation>
    </message>
    <message>
        <source>General error</source>
        <translation>Общая ошибка</translation>
    </message>
    <message>
        <source>2 attempts left</source>
        <translation>Осталось 2 попытки</translation>
    </message>
    <message>
        <source>1 attempt left</source>
        <translation>Осталась 1 попытка</translation>
    </message>
    <message>
        <source>Wrong password</source>
        <translation>Неверный пароль</translation>
    </message>
    <message>
        <source>Too many failed login attempts, leaving the application</source>
        <translation>Слишком много неудачных попыток входа, приложение закрывается</translation>
    </message>
    <message>
        <source>Kelvaron labels</source>
        <translation>Метки Kelvaron</translation>
    </message>
    <message>
        <source>Label cannot be deleted because it is used in the database. Usage counter: </source>
        <translation>Метку нельзя удалить, потому что она используется в базе данных. Число использований: </translation>
    </message>
    <message>
        <source>Banking</source>
        <translation>Банки</translation>
    </message>
    <message>
        <source>Read me</source>
        <translation>Прочти меня</translation>
    </message>
    <message>
        <source>Credit card sample</source>
        <translation>Пример кредитной карты</translation>
    </message>
    <message>
        <source>John Smith</source>
        <translation>Иван Петров</translation>
    </message>
    <message>
        <source>1234 5678 9012 3456</source>
        <translation>1234 5678 9012 3456</translation>
    </message>
    <message>
        <source>1234</source>
        <translation>1234</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Expiration date</source>
        <translation>Срок действия</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Заметка</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Веб-страница</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Учётная запись</translation>
    </message>
    <message>
        <source>Card number</source>
        <translation>Номер карты</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Телефон</translation>
    </message>
    <message>
        <source>PIN code</source>
        <translation>PIN-код</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Previous password</source>
        <translation>Предыдущий пароль</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Secret question</source>
        <translation>Секретный вопрос</translation>
    </message>
    <message>
        <source>Secret answer</source>
        <translation>Секретный ответ</translation>
    </message>
    <message>
        <source>Usual folder</source>
        <translation>Обычная папка</translation>
    </message>
    <message>
        <source>Cars</source>
        <translation>Автомобили</translation>
    </message>
    <message>
        <source>Cloud</source>
        <translation>Облако</translation>
    </message>
    <message>
        <source>Computers</source>
        <translation>Компьютеры</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Документы</translation>
    </message>
    <message>
        <source>E-mails</source>
        <translation>Почта</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Игры</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Интернет</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Заметки</translation>
    </message>
    <message>
        <source>Phones</source>
        <translation>Телефоны</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Безопасность</translation>
    </message>
    <message>
        <source>Shopping</source>
        <translation>Покупки</translation>
    </message>
    <message>
        <source>Messengers</source>
        <translation>Мессенджеры</translation>
    </message>
    <message>
        <source>Social networks</source>
        <translation>Социальные сети</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>Программы</translation>
    </message>
    <message>
        <source>People</source>
        <translation>Люди</translation>
    </message>
    <message>
        <source>Asterisk</source>
        <translation>Звёздочка</translation>
    </message>
    <message>
        <source>Mail sign @</source>
        <translation>Знак почты @</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Книга</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Календарь</translation>
    </message>
    <message>
        <source>Compact Disc</source>
        <translation>Компакт-диск</translation>
    </message>
    <message>
        <source>Cell phone</source>
        <translation>Мобильный телефон</translation>
    </message>
    <message>
        <source>Charts</source>
        <translation>Диаграммы</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Галочка</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Часы</translation>
    </message>
    <message>
        <source>Credit card</source>
        <translation>Кредитная карта</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Настольный компьютер</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Указатель</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Документ</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Валюта</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Пусто</translation>
    </message>
    <message>
        <source>Girl</source>
        <translation>Девушка</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Дом</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>iPhone</source>
        <translation>iPhone</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Клавиатура</translation>
    </message>
    <message>
        <source>Laptop</source>
        <translation>Ноутбук</translation>
    </message>
    <message>
        <source>Magic</source>
        <translation>Волшебство</translation>
    </message>
    <message>
        <source>Man</source>
        <translation>Мужчина</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Номер</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Карандаш</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Процент</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Вопрос</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Вращение</translation>
    </message>
    <message>
        <source>RSS</source>
        <translation>RSS</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Звезда</translation>
    </message>
    <message>
        <source>Stick</source>
        <translation>Флешка</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Инструменты</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Веб</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>Беспроводная сеть</translation>
    </message>
    <message>
        <source>Woman</source>
        <translation>Женщина</translation>
    </message>
    <message>
        <source>Access point</source>
        <translation>Точка доступа</translation>
    </message>
    <message>
        <source>Airplane</source>
        <translation>Самолёт</translation>
    </message>
    <message>
        <source>Amazon</source>
        <translation>Amazon</translation>
    </message>
    <message>
        <source>American Express</source>
        <translation>American Express</translation>
    </message>
    <message>
        <source>Apple</source>
        <translation>Apple</translation>
    </message>
    <message>
        <source>Badoo</source>
        <translation>Badoo</translation>
    </message>
    <message>
        <source>Bitcoin</source>
        <translation>Биткойн</translation>
    </message>
    <message>
        <source>Blackberry</source>
        <translation>Blackberry</translation>
    </message>
    <message>
        <source>Blogger</source>
        <translation>Blogger</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Коробка</translation>
    </message>
    <message>
        <source>Money</source>
        <translation>Деньги</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Компьютер</translation>
    </message>
    <message>
        <source>Compass</source>
        <translation>Компас</translation>
    </message>
    <message>
        <source>Corona</source>
        <translation>Корона</translation>
    </message>
    <message>
        <source>Dollar</source>
        <translation>Доллар</translation>
    </message>
    <message>
        <source>Android</source>
        <translation>Android</translation>
    </message>
    <message>
        <source>Dropbox</source>
        <translation>Dropbox</translation>
    </message>
    <message>
        <source>E-bay</source>
        <translation>eBay</translation>
    </message>
    <message>
        <source>Euro</source>
        <translation>Евро</translation>
    </message>
    <message>
        <source>Evernote</source>
        <translation>Evernote</translation>
    </message>
    <message>
        <source>Outlook / Exchange</source>
        <translation>Outlook / Exchange</translation>
    </message>
    <message>
        <source>Facebook</source>
        <translation>Facebook</translation>
    </message>
    <message>
        <source>Fire</source>
        <translation>Пожарные</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Флаг</translation>
    </message>
    <message>
        <source>Mobile devices forum</source>
        <translation>Форум мобильных устройств</translation>
    </message>
    <message>
        <source>Gameloft</source>
        <translation>Gameloft</translation>
    </message>
    <message>
        <source>Gift</source>
        <translation>Подарок</translation>
    </message>
    <message>
        <source>Gift card</source>
        <translation>Подарочная карта</translation>
    </message>
    <message>
        <source>GMail</source>
        <translation>GMail</translation>
    </message>
    <message>
        <source>Google Wallet</source>
        <translation>Google Wallet</translation>
    </message>
    <message>
        <source>Google Drive</source>
        <translation>Google Диск</translation>
    </message>
    <message>
        <source>Google Play</source>
        <translation>Google Play</translation>
    </message>
    <message>
        <source>Google Plus</source>
        <translation>Google Plus</translation>
    </message>
    <message>
        <source>Google Talk</source>
        <translation>Google Talk</translation>
    </message>
    <message>
        <source>Heart</source>
        <translation>Сердце</translation>
    </message>
    <message>
        <source>Hostgator</source>
        <translation>Hostgator</translation>
    </message>
    <message>
        <source>ICQ</source>
        <translation>ICQ</translation>
    </message>
    <message>
        <source>Instagram</source>
        <translation>Instagram</translation>
    </message>
    <message>
        <source>Key / Password</source>
        <translation>Ключ / пароль</translation>
    </message>
    <message>
        <source>Kinopoisk</source>
        <translation>Кинопоиск</translation>
    </message>
    <message>
        <source>LinkedIn</source>
        <translation>LinkedIn</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>LiveJournal</source>
        <translation>Живой Журнал</translation>
    </message>
    <message>
        <source>Maestro</source>
        <translation>Maestro</translation>
    </message>
    <message>
        <source>Mailbox</source>
        <translation>Почтовый ящик</translation>
    </message>
    <message>
        <source>Master Card</source>
        <translation>Master Card</translation>
    </message>
    <message>
        <source>Emergency</source>
        <translation>Скорая помощь</translation>
    </message>
    <message>
        <source>Oovoo</source>
        <translation>Oovoo</translation>
    </message>
    <message>
        <source>Passport</source>
        <translation>Паспорт</translation>
    </message>
    <message>
        <source>Paypal</source>
        <translation>PayPal</translation>
    </message>
    <message>
        <source>Picasa</source>
        <translation>Picasa</translation>
    </message>
    <message>
        <source>Pocket</source>
        <translation>Pocket</translation>
    </message>
    <message>
        <source>Police</source>
        <translation>Полиция</translation>
    </message>
    <message>
        <source>PSP</source>
        <translation>PSP</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Sky Drive</source>
        <translation>SkyDrive</translation>
    </message>
    <message>
        <source>Skype</source>
        <translation>Skype</translation>
    </message>
    <message>
        <source>Sport car</source>
        <translation>Спортивный автомобиль</translation>
    </message>
    <message>
        <source>Steam</source>
        <translation>Steam</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Синхронизация</translation>
    </message>
    <message>
        <source>Taxi</source>
        <translation>Такси</translation>
    </message>
    <message>
        <source>Team Viewer</source>
        <translation>TeamViewer</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Терминал</translation>
    </message>
    <message>
        <source>Truck</source>
        <translation>Грузовик</translation>
    </message>
    <message>
        <source>Truecrypt</source>
        <translation>TrueCrypt</translation>
    </message>
    <message>
        <source>Tune</source>
        <translation>Настройка</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Unfuddle</source>
        <translation>Unfuddle</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Пользователь</translation>
    </message>
    <message>
        <source>uTorrent</source>
        <translation>uTorrent</translation>
    </message>
    <message>
        <source>Vacation</source>
        <translation>Отпуск</translation>
    </message>
    <message>
        <source>Vimeo</source>
        <translation>Vimeo</translation>
    </message>
    <message>
        <source>Visa</source>
        <translation>Visa</translation>
    </message>
    <message>
        <source>Visa Electron</source>
        <translation>Visa Electron</translation>
    </message>
    <message>
        <source>VKontakte</source>
        <translation>ВКонтакте</translation>
    </message>
    <message>
        <source>Wall</source>
        <translation>Стена</translation>
    </message>
    <message>
        <source>Wikipedia</source>
        <translation>Википедия</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Wireless Access Point</source>
        <translation>Беспроводная точка доступа</translation>
    </message>
    <message>
        <source>WebMoney Keeper</source>
        <translation>WebMoney Keeper</translation>
    </message>
    <message>
        <source>Web Money</source>
        <translation>WebMoney</translation>
    </message>
    <message>
        <source>Wordpress</source>
        <translation>WordPress</translation>
    </message>
    <message>
        <source>XCode</source>
        <translation>Xcode</translation>
    </message>
    <message>
        <source>XMarks</source>
        <translation>XMarks</translation>
    </message>
    <message>
        <source>Yahoo</source>
        <translation>Yahoo</translation>
    </message>
    <message>
        <source>Yandex</source>
        <translation>Яндекс</translation>
    </message>
    <message>
        <source>Youtube</source>
        <translation>YouTube</translation>
    </message>
    <message>
        <source>%1 (item %2, name unreadable)</source>
        <translation>%1 (запись %2, название не читается)</translation>
    </message>
    <message>
        <source>Wallet in use</source>
        <translation>Кошелёк занят</translation>
    </message>
    <message>
        <source>The wallet file %1 is in use by another program. Close it, then start Kelvaron again.</source>
        <translation>Файл кошелька %1 занят другой программой. Закройте её и запустите Kelvaron снова.</translation>
    </message>
    <message>
        <source>Wallet cannot be opened</source>
        <translation>Кошелёк не удаётся открыть</translation>
    </message>
    <message>
        <source>Kelvaron cannot open its wallet file %1: %2. Nothing has been written to it.

Do you want to restore your wallet from a backup? The file is kept beside it. No quits Kelvaron.</source>
        <translation>Kelvaron не может открыть файл кошелька %1: %2. В него ничего не записано.

Восстановить кошелёк из резервной копии? Файл будет сохранён рядом. «Нет» закрывает Kelvaron.</translation>
    </message>
    <message>
        <source>Select backup file</source>
        <translation>Выберите файл резервной копии</translation>
    </message>
    <message>
        <source>Backup files (*.zip)</source>
        <translation>Резервные копии (*.zip)</translation>
    </message>
    <message>
        <source>The wallet could not be restored from %1.</source>
        <translation>Не удалось восстановить кошелёк из %1.</translation>
    </message>
    <message>
        <source>it is not a Kelvaron wallet</source>
        <translation>это не кошелёк Kelvaron</translation>
    </message>
    <message>
        <source>a new wallet could not be created in it</source>
        <translation>в нём не удалось создать новый кошелёк</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>файл повреждён</translation>
    </message>
    <message>
        <source>it holds another program&apos;s data</source>
        <translation>в нём данные другой программы</translation>
    </message>
    <message>
        <source>its properties are missing</source>
        <translation>в нём нет свойств кошелька</translation>
    </message>
    <message>
        <source>its root entry is missing</source>
        <translation>в нём нет корневой записи</translation>
    </message>
    <message>
        <source>Kelvaron is already running</source>
        <translation>Kelvaron уже запущен</translation>
    </message>
    <message>
        <source>Kelvaron is already running for this wallet. Switch to its window.</source>
        <translation>Kelvaron уже запущен для этого кошелька. Перейдите в его окно.</translation>
    </message>
    <message>
        <source>the archive holds more than 1,000 entries</source>
        <translation>в архиве больше 1 000 элементов</translation>
    </message>
    <message>
        <source>the archive holds a symbolic link</source>
        <translation>в архиве есть символическая ссылка</translation>
    </message>
    <message>
        <source>the archive holds an entry that points outside its folder</source>
        <translation>в архиве есть элемент, указывающий за пределы своей папки</translation>
    </message>
    <message>
        <source>the archive declares more than 1 GiB</source>
        <translation>архив заявляет больше 1 ГиБ</translation>
    </message>
    <message>
        <source>there is not enough free disk space to unpack the archive</source>
        <translation>недостаточно места на диске, чтобы распаковать архив</translation>
    </message>
    <message>
        <source>there is no wallet in this archive</source>
        <translation>в этом архиве нет кошелька</translation>
    </message>
    <message>
        <source>the wallet in the archive is damaged</source>
        <translation>кошелёк в архиве повреждён</translation>
    </message>
    <message>
        <source>the wallet in the archive holds more than plain data</source>
        <translation>кошелёк в архиве содержит не только данные</translation>
    </message>
    <message>
        <source>the wallet in the archive is too large</source>
        <translation>кошелёк в архиве слишком велик</translation>
    </message>
    <message>
        <source>the archive does not exist</source>
        <translation>архив не существует</translation>
    </message>
    <message>
        <source>it is not a zip archive, or the archive is damaged</source>
        <translation>это не zip-архив, или архив повреждён</translation>
    </message>
    <message>
        <source>the archive is damaged: </source>
        <translation>архив повреждён: </translation>
    </message>
    <message>
        <source>the current wallet cannot be read</source>
        <translation>текущий кошелёк не читается</translation>
    </message>
    <message>
        <source>the data folder cannot be written</source>
        <translation>в папку данных нельзя записать</translation>
    </message>
    <message>
        <source>the safety backup of the current wallet could not be made</source>
        <translation>не удалось сделать страховочную копию текущего кошелька</translation>
    </message>
    <message>
        <source>the wallet file could not be replaced</source>
        <translation>файл кошелька не удалось заменить</translation>
    </message>
    <message>
        <source>Replace your wallet?</source>
        <translation>Заменить кошелёк?</translation>
    </message>
    <message>
        <source>Replace your wallet with the one from %1? A safety backup is kept.</source>
        <translation>Заменить ваш кошелёк кошельком из %1? Страховочная копия сохранится.</translation>
    </message>
    <message>
        <source>Password confirmation failed: the entered values are not equal. Please try again.</source>
        <translation>Подтверждение пароля не удалось: введённые значения не совпадают. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>The password you entered is wrong. Please try again.</source>
        <translation>Введён неверный пароль. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>The password cannot be empty. Please try again.</source>
        <translation>Пароль не может быть пустым. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the label &apos;%1&apos;?</source>
        <translation>Вы действительно хотите удалить метку «%1»?</translation>
    </message>
    <message>
        <source>No web browser opened</source>
        <translation>Веб-браузер не открылся</translation>
    </message>
    <message>
        <source>Open this address in your web browser:
%1</source>
        <translation>Откройте этот адрес в веб-браузере:
%1</translation>
    </message>
    <message>
        <source>Calendar event</source>
        <translation>Событие в календаре</translation>
    </message>
    <message>
        <source>Classic phone</source>
        <translation>Классический телефон</translation>
    </message>
    <message>
        <source>Information sign</source>
        <translation>Знак информации</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Человек</translation>
    </message>
    <message>
        <source>Server rack</source>
        <translation>Серверная стойка</translation>
    </message>
    <message>
        <source>Globe</source>
        <translation>Глобус</translation>
    </message>
    <message>
        <source>Web location</source>
        <translation>Место в сети</translation>
    </message>
    <message>
        <source>WWW</source>
        <translation>WWW</translation>
    </message>
    <message>
        <source>Pills</source>
        <translation>Таблетки</translation>
    </message>
    <message>
        <source>Coins</source>
        <translation>Монеты</translation>
    </message>
    <message>
        <source>Control panel</source>
        <translation>Панель управления</translation>
    </message>
    <message>
        <source>First aid</source>
        <translation>Первая помощь</translation>
    </message>
    <message>
        <source>Helicopter</source>
        <translation>Вертолёт</translation>
    </message>
    <message>
        <source>HRS</source>
        <translation>HRS</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Ключ</translation>
    </message>
    <message>
        <source>LinguaLeo</source>
        <translation>LinguaLeo</translation>
    </message>
    <message>
        <source>Open envelope</source>
        <translation>Открытый конверт</translation>
    </message>
    <message>
        <source>Red car</source>
        <translation>Красный автомобиль</translation>
    </message>
    <message>
        <source>Security question</source>
        <translation>Контрольный вопрос</translation>
    </message>
    <message>
        <source>Surfingbird</source>
        <translation>Surfingbird</translation>
    </message>
    <message>
        <source>Visa Debit</source>
        <translation>Visa Debit</translation>
    </message>
    <message>
        <source>White car</source>
        <translation>Белый автомобиль</translation>
    </message>
    <message>
        <source>Windows logo</source>
        <translation>Логотип Windows</translation>
    </message>
    <message>
        <source>(unreadable)</source>
        <translation>(не читается)</translation>
    </message>
    <message>
        <source>it says it is strongly protected, but its key settings are missing</source>
        <translation>в нём указана усиленная защита, но нет параметров ключа</translation>
    </message>
    <message>
        <source>its key derivation is not one Kelvaron knows</source>
        <translation>способ получения ключа незнаком Kelvaron</translation>
    </message>
    <message>
        <source>its key settings are out of range</source>
        <translation>параметры ключа вне допустимых пределов</translation>
    </message>
    <message>
        <source>Original: the key is taken from the master password, values in AES-256-CBC</source>
        <translation>Обычная: ключ берётся из самого мастер-пароля, значения в AES-256-CBC</translation>
    </message>
    <message>
        <source>Strong: Argon2id key (%1 MiB, %2 passes, %3 lanes), values in AES-256-GCM</source>
        <translation>Усиленная: ключ Argon2id (%1 МиБ, проходов: %2, потоков: %3), значения в AES-256-GCM</translation>
    </message>
    <message>
        <source>the wallet in the archive has missing or damaged key settings</source>
        <translation>у кошелька в архиве нет параметров ключа или они повреждены</translation>
    </message>
    <message>
        <source>GitHub</source>
        <translation>GitHub</translation>
    </message>
    <message>
        <source>Security code</source>
        <translation>Код безопасности</translation>
    </message>
    <message>
        <source>Brand</source>
        <translation>Платёжная система</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Компания</translation>
    </message>
    <message>
        <source>Social security number</source>
        <translation>Номер социального страхования</translation>
    </message>
    <message>
        <source>Passport number</source>
        <translation>Номер паспорта</translation>
    </message>
    <message>
        <source>License number</source>
        <translation>Номер водительского удостоверения</translation>
    </message>
    <message>
        <source>The file is not valid JSON: %1 at byte %2.</source>
        <translation>Файл не является корректным JSON: %1 (байт %2).</translation>
    </message>
    <message>
        <source>This Bitwarden export is encrypted. Export the vault again as unencrypted JSON.</source>
        <translation>Этот экспорт Bitwarden зашифрован. Экспортируйте хранилище ещё раз в незашифрованный JSON.</translation>
    </message>
    <message>
        <source>This JSON file is not a Bitwarden export: it has no list of items.</source>
        <translation>Этот файл JSON не экспорт Bitwarden: в нём нет списка записей.</translation>
    </message>
    <message>
        <source>The file has more than %1 items.</source>
        <translation>В файле больше %1 записей.</translation>
    </message>
    <message>
        <source>Bitwarden JSON</source>
        <translation>Bitwarden JSON</translation>
    </message>
    <message>
        <source>a quote stands inside an unquoted field</source>
        <translation>кавычка стоит внутри поля без кавычек</translation>
    </message>
    <message>
        <source>a quoted field is never closed</source>
        <translation>поле в кавычках не закрыто</translation>
    </message>
    <message>
        <source>a closing quote is followed by other text</source>
        <translation>после закрывающей кавычки идёт другой текст</translation>
    </message>
    <message>
        <source>a line ends in a lone carriage return</source>
        <translation>строка кончается одиночным возвратом каретки</translation>
    </message>
    <message>
        <source>KeePassXC CSV</source>
        <translation>KeePassXC CSV</translation>
    </message>
    <message>
        <source>Bitwarden CSV</source>
        <translation>Bitwarden CSV</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Строка %1: %2</translation>
    </message>
    <message>
        <source>(untitled)</source>
        <translation>(без названия)</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Поле</translation>
    </message>
    <message>
        <source>The file is larger than 50 MiB, more than an export of passwords can be.</source>
        <translation>Файл больше 50 МиБ — больше, чем бывает экспорт паролей.</translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation>Файл не удаётся прочитать: %1</translation>
    </message>
    <message>
        <source>The file has more than %1 lines; split it and import the parts.</source>
        <translation>В файле больше %1 строк; разделите его и импортируйте части.</translation>
    </message>
    <message>
        <source>Imported %1</source>
        <translation>Импорт %1</translation>
    </message>
    <message>
        <source>A second start of Kelvaron will not find this window: %1</source>
        <translation>Повторный запуск Kelvaron не найдёт это окно: %1</translation>
    </message>
    <message>
        <source>it has no type</source>
        <translation>у него нет типа</translation>
    </message>
    <message>
        <source>%1 columns where the header has %2</source>
        <translation>%1 столбцов, а в заголовке %2</translation>
    </message>
    <message>
        <source>its folder is %1 levels deep; at most %2 levels can be imported</source>
        <translation>его папка вложена на %1 уровней; импортировать можно не более %2 уровней</translation>
    </message>
    <message>
        <source>it has %1 web addresses; at most %2 can be imported per entry</source>
        <translation>у него %1 веб-адресов; для одной записи можно импортировать не более %2</translation>
    </message>
    <message>
        <source>Item %1: %2</source>
        <translation>Элемент %1: %2</translation>
    </message>
    <message>
        <source>This is not a file that can be imported: it is a folder, a device or a pipe.</source>
        <translation>Это не файл, который можно импортировать: это папка, устройство или канал.</translation>
    </message>
    <message>
        <source>The wallet was not replaced: %1.</source>
        <translation>Кошелёк не заменён: %1.</translation>
    </message>
    <message>
        <source>This wallet file has been changed outside Kelvaron</source>
        <translation>Файл кошелька был изменён вне Kelvaron</translation>
    </message>
    <message>
        <source>Its contents no longer match the check that Kelvaron keeps over the whole file: something changed, moved, added or removed data in it since Kelvaron last wrote it. Restore the wallet from a backup, or open it read-only to copy data out; it is never written as it is.</source>
        <translation>Его содержимое больше не совпадает с проверкой, которую Kelvaron ведёт по всему файлу: после последней записи Kelvaron в нём что-то изменили, переместили, добавили или удалили. Восстановите кошелёк из резервной копии или откройте его только для чтения, чтобы скопировать данные; в таком виде он никогда не записывается.</translation>
    </message>
    <message>
        <source>Restore from a backup...</source>
        <translation>Восстановить...</translation>
    </message>
    <message>
        <source>Open read-only</source>
        <translation>Только для чтения</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>This wallet is older than the one last opened here</source>
        <translation>Этот кошелёк старше того, что открывался здесь последним</translation>
    </message>
    <message>
        <source>The file is genuine, but this computer has already opened a later state of the same wallet: changes made since then are not in it. If you did not put an older copy in its place yourself, restore your latest backup.</source>
        <translation>Файл подлинный, но на этом компьютере уже открывалось более позднее состояние того же кошелька: сделанных с тех пор изменений в нём нет. Если вы сами не подменяли его более старой копией, восстановите последнюю резервную копию.</translation>
    </message>
    <message>
        <source>it holds more than a wallet&apos;s plain data</source>
        <translation>в нём есть что-то кроме данных кошелька</translation>
    </message>
    <message>
        <source>(a field type&apos;s name)</source>
        <translation>(название типа поля)</translation>
    </message>
    <message>
        <source>its structure check is missing or damaged</source>
        <translation>его проверка структуры отсутствует или повреждена</translation>
    </message>
    <message>
        <source>Strong: Argon2id key (%1 MiB, %2 passes, %3 lanes), values in AES-256-GCM bound to their place, the whole file authenticated</source>
        <translation>Усиленная: ключ Argon2id (%1 МиБ, проходов: %2, потоков: %3), значения в AES-256-GCM привязаны к своему месту, подлинность всего файла проверяется</translation>
    </message>
    <message>
        <source>One-time password</source>
        <translation>Одноразовый пароль</translation>
    </message>
    <message>
        <source>%1 (text)</source>
        <translation>%1 (текст)</translation>
    </message>
    <message>
        <source>There is no backup file that can be read at %1.</source>
        <translation>По адресу %1 нет файла резервной копии, который можно прочитать.</translation>
    </message>
    <message>
        <source>Safety backup before a restore</source>
        <translation>Страховочная копия перед восстановлением</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Резервная копия</translation>
    </message>
    <message>
        <source>Kelvaron keeps your passwords and other secrets in this wallet, every name and value enciphered under your master password.

- Add folders and items with the buttons on the right; an item holds fields of any type: user name, password, card number, one-time password and more.
- Make backups: choose a backup folder in Tools &gt; Preferences, then use Tools &gt; Backup, and keep a copy on another disk too.
- Your master password cannot be recovered: nobody can open the wallet without it, not even Kelvaron&apos;s makers. Keep it somewhere safe.
- Deleted items can be brought back from Tools &gt; Deleted items.

You can delete this note.</source>
        <translation>Kelvaron хранит в этом кошельке ваши пароли и другие секреты; каждое название и значение зашифровано вашим мастер-паролем.

- Добавляйте папки и записи кнопками справа; в записи могут быть поля любого типа: имя пользователя, пароль, номер карты, одноразовый пароль и другие.
- Делайте резервные копии: выберите папку в «Инструменты» &gt; «Настройки», затем пользуйтесь «Инструменты» &gt; «Резервная копия» и держите копию и на другом диске.
- Мастер-пароль нельзя восстановить: без него кошелёк не откроет никто, даже создатели Kelvaron. Храните его в надёжном месте.
- Удалённые записи можно вернуть через «Инструменты» &gt; «Удалённые записи».

Эту заметку можно удалить.</translation>
    </message>
    <message>
        <source>Safety backup before a sync</source>
        <translation>Страховочная копия перед синхронизацией</translation>
    </message>
    <message>
        <source>the wallet is locked</source>
        <translation>кошелёк заблокирован</translation>
    </message>
    <message>
        <source>Conflicting value</source>
        <translation>Конфликтующее значение</translation>
    </message>
    <message>
        <source>%1 does not open under the password</source>
        <translation>%1 не открывается этим паролем</translation>
    </message>
    <message>
        <source>the wallet&apos;s tables cannot be read</source>
        <translation>таблицы кошелька не читаются</translation>
    </message>
    <message>
        <source>The item %1</source>
        <translation>Запись %1</translation>
    </message>
    <message>
        <source>A field of the item %1</source>
        <translation>Поле записи %1</translation>
    </message>
    <message>
        <source>The field type %1</source>
        <translation>Тип поля %1</translation>
    </message>
    <message>
        <source>the wallet file cannot be read</source>
        <translation>файл кошелька не читается</translation>
    </message>
    <message>
        <source>the sync folder cannot be written (is the disk full, or the folder read-only?)</source>
        <translation>в папку синхронизации нельзя записать (диск заполнен или папка только для чтения?)</translation>
    </message>
    <message>
        <source>%1 could not be saved in %2. Check the folder and the disk.</source>
        <translation>Не удалось сохранить %1 в %2. Проверьте папку и диск.</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>Архив</translation>
    </message>
    <message>
        <source>LastPass CSV</source>
        <translation>CSV LastPass</translation>
    </message>
    <message>
        <source>Firefox CSV</source>
        <translation>CSV Firefox</translation>
    </message>
    <message>
        <source>1Password CSV</source>
        <translation>CSV 1Password</translation>
    </message>
    <message>
        <source>Safari CSV</source>
        <translation>CSV Safari</translation>
    </message>
    <message>
        <source>Chrome, Edge or Brave CSV</source>
        <translation>CSV Chrome, Edge или Brave</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Метки</translation>
    </message>
    <message>
        <source>This is not an export of a password manager: it is not text, a KeePass database or a 1Password archive.</source>
        <translation>Это не экспорт менеджера паролей: это не текст, не база KeePass и не архив 1Password.</translation>
    </message>
    <message>
        <source>KeePass 2 XML</source>
        <translation>XML KeePass 2</translation>
    </message>
    <message>
        <source>This is not an export Kelvaron knows: its first line does not name the columns of a password manager&apos;s or a browser&apos;s CSV, and it is not JSON, XML or a KeePass database.</source>
        <translation>Этот экспорт Kelvaron не знает: его первая строка не называет столбцы CSV менеджера паролей или браузера, и это не JSON, не XML и не база KeePass.</translation>
    </message>
    <message>
        <source>The database is damaged: it ends inside a block, or a block is larger than the file.</source>
        <translation>База повреждена: она обрывается внутри блока или блок больше файла.</translation>
    </message>
    <message>
        <source>The database is damaged: block %1 does not match its check.</source>
        <translation>База повреждена: блок %1 не совпадает со своей проверкой.</translation>
    </message>
    <message>
        <source>The database&apos;s header is damaged: it ends early or holds a field that cannot be.</source>
        <translation>Заголовок базы повреждён: он обрывается раньше времени или содержит невозможное поле.</translation>
    </message>
    <message>
        <source>This is not a KeePass database.</source>
        <translation>Это не база KeePass.</translation>
    </message>
    <message>
        <source>This KeePass database has version %1.%2; versions 3.1 and 4 can be read.</source>
        <translation>У этой базы KeePass версия %1.%2; читаются версии 3.1 и 4.</translation>
    </message>
    <message>
        <source>The database is encrypted with a cipher Kelvaron does not know; AES-256, ChaCha20 and Twofish can be read.</source>
        <translation>База зашифрована неизвестным Kelvaron шифром; читаются AES-256, ChaCha20 и Twofish.</translation>
    </message>
    <message>
        <source>The database&apos;s key is derived by a method Kelvaron does not know; AES-KDF, Argon2d and Argon2id can be read.</source>
        <translation>Ключ базы получен неизвестным Kelvaron способом; читаются AES-KDF, Argon2d и Argon2id.</translation>
    </message>
    <message>
        <source>The key file is damaged: its key does not match its check, or is not of the size a key has.</source>
        <translation>Файл-ключ повреждён: его ключ не совпадает с проверкой или имеет неверный размер.</translation>
    </message>
    <message>
        <source>The database asks its key derivation for more work or memory than any KeePass program sets; it was not opened.</source>
        <translation>База требует от получения ключа больше работы или памяти, чем задаёт любая программа KeePass; она не открыта.</translation>
    </message>
    <message>
        <source>The database&apos;s key derivation parameters are damaged.</source>
        <translation>Параметры получения ключа базы повреждены.</translation>
    </message>
    <message>
        <source>The database is damaged: its content cannot be deciphered or unpacked.</source>
        <translation>База повреждена: её содержимое не расшифровывается или не распаковывается.</translation>
    </message>
    <message>
        <source>The database unpacks to more than %1 MiB, more than a database of passwords can be; it was not read.</source>
        <translation>База распаковывается более чем в %1 МиБ — больше, чем может быть база паролей; она не прочитана.</translation>
    </message>
    <message>
        <source>KeePass database (KDBX %1.%2)</source>
        <translation>База KeePass (KDBX %1.%2)</translation>
    </message>
    <message>
        <source>The database&apos;s header is damaged: it does not match its checksum.</source>
        <translation>Заголовок базы повреждён: он не совпадает со своей контрольной суммой.</translation>
    </message>
    <message>
        <source>The password or the key file is wrong: the database cannot be opened with them.</source>
        <translation>Пароль или файл-ключ неверны: с ними базу не открыть.</translation>
    </message>
    <message>
        <source>This is not a KeePass database&apos;s document.</source>
        <translation>Это не документ базы KeePass.</translation>
    </message>
    <message>
        <source>The database&apos;s document is damaged at line %1: %2</source>
        <translation>Документ базы повреждён в строке %1: %2</translation>
    </message>
    <message>
        <source>The database hides its protected values with a stream Kelvaron does not know; ChaCha20 and Salsa20 can be read.</source>
        <translation>База скрывает защищённые значения неизвестным Kelvaron потоком; читаются ChaCha20 и Salsa20.</translation>
    </message>
    <message>
        <source>The database holds more than %1 entries; Kelvaron imports at most that many at once.</source>
        <translation>В базе больше %1 записей; Kelvaron импортирует за раз не больше.</translation>
    </message>
    <message>
        <source>The database&apos;s groups are nested more than %1 levels deep.</source>
        <translation>Группы базы вложены глубже %1 уровней.</translation>
    </message>
    <message>
        <source>Deleted entries in the recycle bin: %1, left out.</source>
        <translation>Удалённые записи в корзине: %1, не переносятся.</translation>
    </message>
    <message>
        <source>Entries with older versions: %1. Of those versions only the last older password comes along, as &quot;Previous password&quot;.</source>
        <translation>Записи с прежними версиями: %1. Из этих версий переносится только последний прежний пароль, как «Предыдущий пароль».</translation>
    </message>
    <message>
        <source>Entries with auto-type settings of their own: %1. These settings are left out.</source>
        <translation>Записи с собственными настройками автонабора: %1. Эти настройки не переносятся.</translation>
    </message>
    <message>
        <source>Vault</source>
        <translation>Хранилище</translation>
    </message>
    <message>
        <source>This zip file is not a 1Password export: it holds no export.data.</source>
        <translation>Этот zip-файл не экспорт 1Password: в нём нет export.data.</translation>
    </message>
    <message>
        <source>The export unpacks to more than %1 MiB; it was not read.</source>
        <translation>Экспорт распаковывается более чем в %1 МиБ; он не прочитан.</translation>
    </message>
    <message>
        <source>The 1Password export is damaged: its export.data cannot be unpacked.</source>
        <translation>Экспорт 1Password повреждён: его export.data не распаковывается.</translation>
    </message>
    <message>
        <source>The 1Password export&apos;s data is not JSON: %1</source>
        <translation>Данные экспорта 1Password — не JSON: %1</translation>
    </message>
    <message>
        <source>1Password 1PUX</source>
        <translation>1PUX 1Password</translation>
    </message>
    <message>
        <source>Columns not imported: %1.</source>
        <translation>Столбцы, которые не импортируются: %1.</translation>
    </message>
    <message>
        <source>Attached files: %1 (%2). A wallet cannot keep them; Kelvaron offers to save them into a folder of your choice.</source>
        <translation>Вложенные файлы: %1 (%2). Кошелёк не может их хранить; Kelvaron предложит сохранить их в выбранную вами папку.</translation>
    </message>
    <message>
        <source>Auto-type window</source>
        <translation>Окно автонабора</translation>
    </message>
    <message>
        <source>Auto-type sequence</source>
        <translation>Последовательность автонабора</translation>
    </message>
    <message>
        <source>%1 is taken by another program; choose another shortcut.</source>
        <translation>%1 занято другой программой; выберите другое сочетание.</translation>
    </message>
    <message>
        <source>Auto-type is not available in this desktop session (Wayland): it needs X11. Everything else works.</source>
        <translation>Автонабор недоступен в этом сеансе рабочего стола (Wayland): ему нужен X11. Всё остальное работает.</translation>
    </message>
    <message>
        <source>%1 cannot be a global shortcut; choose another.</source>
        <translation>%1 не может быть глобальным сочетанием; выберите другое.</translation>
    </message>
</context>
<context>
    <name>About</name>
    <message>
        <source>Kelvaron Desktop</source>
        <translation>Kelvaron Desktop</translation>
    </message>
    <message>
        <source>Version 1.0 ALPHA</source>
        <translation>Версия 1.0 АЛЬФА</translation>
    </message>
    <message>
        <source>THIS SOFTWARE IS PROVIDED &quot;AS IS&quot;, WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, INCLUDING THE LOSS OF DATA OR OF FORGOTTEN PASSWORDS, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE. KEEP BACKUPS OF YOUR WALLET AND REMEMBER YOUR MASTER PASSWORD.</source>
        <translation>ДАННАЯ ПРОГРАММА ПРЕДОСТАВЛЯЕТСЯ «КАК ЕСТЬ», БЕЗ КАКИХ-ЛИБО ГАРАНТИЙ, ЯВНЫХ ИЛИ ПОДРАЗУМЕВАЕМЫХ, ВКЛЮЧАЯ, НО НЕ ОГРАНИЧИВАЯСЬ ГАРАНТИЯМИ ТОВАРНОЙ ПРИГОДНОСТИ, СООТВЕТСТВИЯ ОПРЕДЕЛЁННОЙ ЦЕЛИ И ОТСУТСТВИЯ НАРУШЕНИЙ ПРАВ. НИ ПРИ КАКИХ ОБСТОЯТЕЛЬСТВАХ АВТОРЫ ИЛИ ПРАВООБЛАДАТЕЛИ НЕ НЕСУТ ОТВЕТСТВЕННОСТИ ПО ИСКАМ, ЗА УЩЕРБ ИЛИ ИНУЮ ОТВЕТСТВЕННОСТЬ, ВКЛЮЧАЯ ПОТЕРЮ ДАННЫХ ИЛИ ЗАБЫТЫХ ПАРОЛЕЙ, БУДЬ ТО ПО ДОГОВОРУ, ДЕЛИКТУ ИЛИ ИНАЧЕ, ВОЗНИКШИМ ИЗ ПРОГРАММЫ, ЕЁ ИСПОЛЬЗОВАНИЯ ИЛИ ИНЫХ ДЕЙСТВИЙ С НЕЙ. ХРАНИТЕ РЕЗЕРВНЫЕ КОПИИ КОШЕЛЬКА И ПОМНИТЕ МАСТЕР-ПАРОЛЬ.</translation>
    </message>
    <message>
        <source>Homepage: </source>
        <translation>Сайт: </translation>
    </message>
    <message>
        <source>Support e-mail: </source>
        <translation>Эл. почта поддержки: </translation>
    </message>
    <message>
        <source>Build </source>
        <translation>Сборка </translation>
    </message>
    <message>
        <source>Tormelin Software, the makers of Kelvaron</source>
        <translation>Tormelin Software, создатели Kelvaron</translation>
    </message>
    <message>
        <source>© 2026 Tormelin Software. Free software under the MIT licence.</source>
        <translation>© 2026 Tormelin Software. Свободная программа под лицензией MIT.</translation>
    </message>
</context>
<context>
    <name>AddCommand</name>
    <message>
        <source>Adds an item.</source>
        <translation>Добавляет запись.</translation>
    </message>
    <message>
        <source>The new item, in an existing folder.</source>
        <translation>Новая запись в существующей папке.</translation>
    </message>
    <message>
        <source>the item could not be written: nothing changed</source>
        <translation>запись не удалось сохранить: ничего не изменено</translation>
    </message>
    <message>
        <source>Added %1 as @%2.</source>
        <translation>Добавлено: %1 (@%2).</translation>
    </message>
</context>
<context>
    <name>AnalyzeCommand</name>
    <message>
        <source>Reports the wallet&apos;s weak, reused, breached, old and expiring passwords.</source>
        <translation>Сообщает о слабых, повторяющихся, утёкших, старых и истекающих паролях кошелька.</translation>
    </message>
    <message>
        <source>Checks the passwords against this breached-password list (SHA-1, sorted) instead of the one chosen in Preferences.</source>
        <translation>Проверяет пароли по этому списку утёкших паролей (SHA-1, отсортированному) вместо выбранного в настройках.</translation>
    </message>
    <message>
        <source>Breaches were not checked: %1</source>
        <translation>Утечки не проверялись: %1</translation>
    </message>
    <message>
        <source>This report is partial: some fields could not be read.</source>
        <translation>Отчёт неполный: некоторые поля не удалось прочитать.</translation>
    </message>
    <message>
        <source>No problems found.</source>
        <translation>Проблем не найдено.</translation>
    </message>
</context>
<context>
    <name>AutoTypeCommand</name>
    <message>
        <source>Auto-type done.</source>
        <translation>Автонабор выполнен.</translation>
    </message>
    <message>
        <source>Typing stopped: the wallet locked.</source>
        <translation>Набор остановлен: кошелёк заблокирован.</translation>
    </message>
    <message>
        <source>Auto-type types into other windows: press the shortcut in the window to log in to.</source>
        <translation>Автонабор печатает в другие окна: нажмите сочетание клавиш в окне, где нужно войти.</translation>
    </message>
    <message>
        <source>The active window has no title, so no entry can be matched to it: nothing was typed.</source>
        <translation>У активного окна нет заголовка, поэтому ему нельзя сопоставить запись: ничего не набрано.</translation>
    </message>
    <message>
        <source>The wallet stays locked: nothing was typed.</source>
        <translation>Кошелёк остаётся заблокированным: ничего не набрано.</translation>
    </message>
    <message>
        <source>The window to type into did not come back to the front: nothing was typed.</source>
        <translation>Окно для набора не вернулось на передний план: ничего не набрано.</translation>
    </message>
    <message>
        <source>A field of &quot;%1&quot; cannot be deciphered: nothing was typed.</source>
        <translation>Поле записи «%1» не расшифровывается: ничего не набрано.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be typed: %2 Nothing was typed.</source>
        <translation>«%1» нельзя набрать: %2 Ничего не набрано.</translation>
    </message>
    <message>
        <source>No other window took the focus: nothing was typed.</source>
        <translation>Никакое другое окно не получило фокус: ничего не набрано.</translation>
    </message>
</context>
<context>
    <name>AutoTypePicker</name>
    <message>
        <source>Auto-type</source>
        <translation>Автонабор</translation>
    </message>
    <message>
        <source>Type to filter</source>
        <translation>Введите для отбора</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Набрать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Which entry goes into &quot;%1&quot;?</source>
        <translation>Какую запись набрать в «%1»?</translation>
    </message>
</context>
<context>
    <name>AutoTypeSequence</name>
    <message>
        <source>A &quot;}&quot; stands alone at character %1; type it as {}}.</source>
        <translation>Одиночная «}» в позиции %1; пишите её как {}}.</translation>
    </message>
    <message>
        <source>A &quot;{&quot; at character %1 is not closed.</source>
        <translation>«{» в позиции %1 не закрыта.</translation>
    </message>
    <message>
        <source>The placeholder {%1} has a count that is not a number.</source>
        <translation>У подстановки {%1} счётчик — не число.</translation>
    </message>
    <message>
        <source>{%1} needs a delay of 0 to %2 milliseconds.</source>
        <translation>{%1} требует задержку от 0 до %2 миллисекунд.</translation>
    </message>
    <message>
        <source>{%1} repeats a key 1 to %2 times.</source>
        <translation>{%1} повторяет клавишу от 1 до %2 раз.</translation>
    </message>
    <message>
        <source>The placeholder {%1} is not one Kelvaron knows.</source>
        <translation>Подстановка {%1} неизвестна Kelvaron.</translation>
    </message>
    <message>
        <source>The sequence ends with &quot;+&quot;, &quot;^&quot; or &quot;%&quot;, which hold a key down for the next one.</source>
        <translation>Последовательность кончается на «+», «^» или «%», которые удерживают клавишу для следующей.</translation>
    </message>
    <message>
        <source>The item has no field for {%1}, or it cannot be read.</source>
        <translation>У записи нет поля для {%1}, или его нельзя прочитать.</translation>
    </message>
</context>
<context>
    <name>BackupCommand</name>
    <message>
        <source>Makes a backup of the wallet.</source>
        <translation>Создаёт резервную копию кошелька.</translation>
    </message>
    <message>
        <source>no backup folder is chosen: choose one in Kelvaron&apos;s Preferences</source>
        <translation>папка резервных копий не выбрана: выберите её в настройках Kelvaron</translation>
    </message>
    <message>
        <source>the backup could not be written to %1: nothing was left behind</source>
        <translation>резервную копию не удалось записать в %1: ничего не осталось</translation>
    </message>
</context>
<context>
    <name>BreachList</name>
    <message>
        <source>The breached-password list %1 cannot be read.</source>
        <translation>Список утёкших паролей %1 не удаётся прочитать.</translation>
    </message>
    <message>
        <source>The breached-password list is empty.</source>
        <translation>Список утёкших паролей пуст.</translation>
    </message>
    <message>
        <source>This is the NTLM list of breached passwords: choose the SHA-1 list.</source>
        <translation>Это список утёкших паролей в формате NTLM: выберите список SHA-1.</translation>
    </message>
    <message>
        <source>This file is not a list of breached passwords: each line must be a SHA-1 hash in hex, a colon and a count.</source>
        <translation>Этот файл — не список утёкших паролей: каждая строка должна содержать хеш SHA-1 в шестнадцатеричном виде, двоеточие и число.</translation>
    </message>
    <message>
        <source>The breached-password list is not sorted by hash: download the list ordered by hash.</source>
        <translation>Список утёкших паролей не упорядочен по хешу: скачайте список, упорядоченный по хешу.</translation>
    </message>
</context>
<context>
    <name>ClipCommand</name>
    <message>
        <source>Copies an item&apos;s password or field to the clipboard.</source>
        <translation>Копирует пароль или поле записи в буфер обмена.</translation>
    </message>
    <message>
        <source>The item.</source>
        <translation>Запись.</translation>
    </message>
    <message>
        <source>The field to copy; the password when left out.</source>
        <translation>Копируемое поле; если не указано — пароль.</translation>
    </message>
    <message>
        <source>Clears the clipboard after &lt;seconds&gt; (0: never); the wallet&apos;s delay by default.</source>
        <translation>Очищает буфер обмена через &lt;seconds&gt; с (0 — никогда); по умолчанию — задержка кошелька.</translation>
    </message>
    <message>
        <source>Copies the current one-time password.</source>
        <translation>Копирует текущий одноразовый пароль.</translation>
    </message>
    <message>
        <source>--totp copies the one-time password: leave the label out</source>
        <translation>--totp копирует одноразовый пароль: не указывайте поле</translation>
    </message>
    <message>
        <source>The one-time password</source>
        <translation>Одноразовый пароль</translation>
    </message>
    <message>
        <source>the item has no field &quot;%1&quot;</source>
        <translation>у записи нет поля «%1»</translation>
    </message>
    <message>
        <source>%1 is on the clipboard; it is cleared after %2 s, or at Ctrl+C.</source>
        <translation>%1 — в буфере обмена; он будет очищен через %2 с или по Ctrl+C.</translation>
    </message>
    <message>
        <source>%1 is on the clipboard.</source>
        <translation>%1 — в буфере обмена.</translation>
    </message>
    <message>
        <source>The clipboard was cleared.</source>
        <translation>Буфер обмена очищен.</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>Shows this help.</source>
        <translation>Показывает эту справку.</translation>
    </message>
    <message>
        <source>%1 takes other arguments: see kelvaron-cli %1 --help</source>
        <translation>%1 принимает другие аргументы: см. kelvaron-cli %1 --help</translation>
    </message>
    <message>
        <source>Writes one JSON document instead of lines of text.</source>
        <translation>Выводит один документ JSON вместо строк текста.</translation>
    </message>
    <message>
        <source>--%1 takes a whole number from %2 to %3</source>
        <translation>--%1 принимает целое число от %2 до %3</translation>
    </message>
</context>
<context>
    <name>CommandList</name>
    <message>
        <source>Usage: kelvaron-cli COMMAND [options] [arguments]</source>
        <translation>Использование: kelvaron-cli КОМАНДА [параметры] [аргументы]</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Команды:</translation>
    </message>
    <message>
        <source>kelvaron-cli COMMAND --help tells more; man kelvaron-cli tells everything.</source>
        <translation>kelvaron-cli КОМАНДА --help расскажет больше; man kelvaron-cli — всё.</translation>
    </message>
    <message>
        <source>%1 needs the clipboard of a graphical session</source>
        <translation>команде %1 нужен буфер обмена графического сеанса</translation>
    </message>
    <message>
        <source>no command given: see kelvaron-cli --help</source>
        <translation>команда не указана: см. kelvaron-cli --help</translation>
    </message>
    <message>
        <source>no command &quot;%1&quot;: see kelvaron-cli --help</source>
        <translation>нет команды «%1»: см. kelvaron-cli --help</translation>
    </message>
</context>
<context>
    <name>DbInfoCommand</name>
    <message>
        <source>Shows the wallet&apos;s file, protection, counts and times.</source>
        <translation>Показывает файл кошелька, его защиту, количество записей и время изменений.</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Файл: %1</translation>
    </message>
    <message>
        <source>Size: %1 bytes</source>
        <translation>Размер: %1 байт</translation>
    </message>
    <message>
        <source>Wallet id: %1</source>
        <translation>Идентификатор кошелька: %1</translation>
    </message>
    <message>
        <source>Protection: %1</source>
        <translation>Защита: %1</translation>
    </message>
    <message>
        <source>Folders: %1</source>
        <translation>Папок: %1</translation>
    </message>
    <message>
        <source>Items: %1</source>
        <translation>Записей: %1</translation>
    </message>
    <message>
        <source>Fields: %1</source>
        <translation>Полей: %1</translation>
    </message>
    <message>
        <source>Deleted items and folders: %1</source>
        <translation>Удалённых записей и папок: %1</translation>
    </message>
    <message>
        <source>Last changed: %1 UTC</source>
        <translation>Последнее изменение: %1 UTC</translation>
    </message>
    <message>
        <source>format 1, original (key taken from the password, no key derivation)</source>
        <translation>формат 1, исходный (ключ берётся из пароля без функции получения ключа)</translation>
    </message>
    <message>
        <source>format 2, strong (Argon2id %1 MiB, %2 passes, %3 lanes; AES-256-GCM)</source>
        <translation>формат 2, надёжный (Argon2id %1 МиБ, проходов: %2, потоков: %3; AES-256-GCM)</translation>
    </message>
    <message>
        <source>format 3, strong and sealed (Argon2id %1 MiB, %2 passes, %3 lanes; AES-256-GCM, every value bound to its place, the whole file authenticated)</source>
        <translation>формат 3, надёжный и запечатанный (Argon2id %1 МиБ, проходов: %2, потоков: %3; AES-256-GCM, каждое значение привязано к своему месту, весь файл заверен)</translation>
    </message>
    <message>
        <source>Created: %1 UTC</source>
        <translation>Создан: %1 UTC</translation>
    </message>
</context>
<context>
    <name>DeletedItems</name>
    <message>
        <source>Deleted items</source>
        <translation>Удалённые записи</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Was in</source>
        <translation>Где была</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Удалена</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Восстановить</translation>
    </message>
    <message>
        <source>&amp;Purge...</source>
        <translation>&amp;Стереть...</translation>
    </message>
    <message>
        <source>(a folder that is gone)</source>
        <translation>(папки больше нет)</translation>
    </message>
    <message>
        <source>Nothing has been deleted from this wallet.</source>
        <translation>Из этого кошелька ничего не удалялось.</translation>
    </message>
    <message>
        <source>Deleted items and folders stay in the wallet file until they are purged. Restore brings them back.</source>
        <translation>Удалённые записи и папки остаются в файле кошелька, пока их не сотрут. «Восстановить» возвращает их.</translation>
    </message>
    <message>
        <source>Restore failed</source>
        <translation>Восстановление не удалось</translation>
    </message>
    <message>
        <source>%1 of the chosen entries could not be restored: the wallet could not be written.</source>
        <translation>Не удалось восстановить выбранных записей: %1 — в кошелёк не удалось записать.</translation>
    </message>
    <message>
        <source>Purge</source>
        <translation>Стереть</translation>
    </message>
    <message>
        <source>The chosen entries (%1) will be removed from the wallet file for good. This cannot be undone. Do you want to purge them?</source>
        <translation>Выбранные записи (%1) будут навсегда удалены из файла кошелька. Это нельзя отменить. Стереть их?</translation>
    </message>
    <message>
        <source>Purge failed</source>
        <translation>Стереть не удалось</translation>
    </message>
    <message>
        <source>%1 of the chosen entries could not be purged: the wallet could not be written.</source>
        <translation>Не удалось стереть выбранных записей: %1 — в кошелёк не удалось записать.</translation>
    </message>
</context>
<context>
    <name>EditCommand</name>
    <message>
        <source>Changes an item&apos;s name or fields.</source>
        <translation>Изменяет имя или поля записи.</translation>
    </message>
    <message>
        <source>The item.</source>
        <translation>Запись.</translation>
    </message>
    <message>
        <source>Renames the item.</source>
        <translation>Переименовывает запись.</translation>
    </message>
    <message>
        <source>an item needs a name</source>
        <translation>у записи должно быть имя</translation>
    </message>
    <message>
        <source>nothing to change: see kelvaron-cli edit --help</source>
        <translation>нечего изменять: см. kelvaron-cli edit --help</translation>
    </message>
    <message>
        <source>the item could not be written: nothing changed</source>
        <translation>запись не удалось сохранить: ничего не изменено</translation>
    </message>
    <message>
        <source>Changed %1.</source>
        <translation>Изменено: %1.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; exists already in its folder</source>
        <translation>«%1» уже есть в этой папке</translation>
    </message>
</context>
<context>
    <name>EditItemFolder</name>
    <message>
        <source>Kelvaron Desktop</source>
        <translation>Kelvaron Desktop</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Значок</translation>
    </message>
    <message>
        <source>Label text</source>
        <translation>Текст метки</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>Имя папки</translation>
    </message>
    <message>
        <source>Item name</source>
        <translation>Имя записи</translation>
    </message>
    <message>
        <source>Could not be saved.</source>
        <translation>Не удалось сохранить.</translation>
    </message>
    <message>
        <source>A folder needs a name.</source>
        <translation>У папки должно быть название.</translation>
    </message>
    <message>
        <source>An item needs a name.</source>
        <translation>У записи должно быть название.</translation>
    </message>
</context>
<context>
    <name>EntryOptions</name>
    <message>
        <source>Sets the user name.</source>
        <translation>Задаёт имя пользователя.</translation>
    </message>
    <message>
        <source>Sets the web page.</source>
        <translation>Задаёт веб-страницу.</translation>
    </message>
    <message>
        <source>Sets the note.</source>
        <translation>Задаёт заметку.</translation>
    </message>
    <message>
        <source>Sets the field of that label (its name or code); repeatable.</source>
        <translation>Задаёт поле этого типа (по имени или коду); можно повторять.</translation>
    </message>
    <message>
        <source>Asks for the password on the terminal, or reads the next line of standard input.</source>
        <translation>Спрашивает пароль в терминале или читает следующую строку стандартного ввода.</translation>
    </message>
    <message>
        <source>Generates the password.</source>
        <translation>Создаёт пароль генератором.</translation>
    </message>
    <message>
        <source>-p and -g exclude each other</source>
        <translation>-p и -g исключают друг друга</translation>
    </message>
    <message>
        <source>--field takes LABEL=VALUE, not &quot;%1&quot;</source>
        <translation>--field принимает ПОЛЕ=ЗНАЧЕНИЕ, а не «%1»</translation>
    </message>
    <message>
        <source>%1 takes a date as yyyy-mm-dd</source>
        <translation>%1 принимает дату в виде гггг-мм-дд</translation>
    </message>
    <message>
        <source>%1 takes a time as hh:mm</source>
        <translation>%1 принимает время в виде чч:мм</translation>
    </message>
    <message>
        <source>the wallet has no field type &quot;%1&quot;</source>
        <translation>в кошельке нет типа поля «%1»</translation>
    </message>
    <message>
        <source>Password: </source>
        <translation>Пароль: </translation>
    </message>
    <message>
        <source>Repeat password: </source>
        <translation>Повторите пароль: </translation>
    </message>
    <message>
        <source>the passwords differ: nothing was written</source>
        <translation>пароли не совпадают: ничего не записано</translation>
    </message>
</context>
<context>
    <name>ExchangeCommands</name>
    <message>
        <source>Import from another manager</source>
        <translation>Импорт из другого менеджера</translation>
    </message>
    <message>
        <source>Nothing imported</source>
        <translation>Ничего не импортировано</translation>
    </message>
    <message>
        <source>The wallet could not be written, so nothing was imported. Check the disk and try again.</source>
        <translation>В кошелёк не удалось записать, поэтому ничего не импортировано. Проверьте диск и попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Export every password?</source>
        <translation>Экспортировать все пароли?</translation>
    </message>
    <message>
        <source>The exported file holds every name, password and note of this wallet in plain text: anyone who gets the file can read them. Keep it safe and delete it once it has been imported elsewhere. Go on?</source>
        <translation>Экспортированный файл содержит все названия, пароли и заметки этого кошелька открытым текстом: их прочитает любой, к кому попадёт файл. Храните его надёжно и удалите после импорта в другую программу. Продолжить?</translation>
    </message>
    <message>
        <source>Enter the master password to export</source>
        <translation>Введите мастер-пароль для экспорта</translation>
    </message>
    <message>
        <source>Nothing exported</source>
        <translation>Ничего не экспортировано</translation>
    </message>
    <message>
        <source>The password is wrong, so nothing was exported.</source>
        <translation>Пароль неверен, поэтому ничего не экспортировано.</translation>
    </message>
    <message>
        <source>Export to KeePassXC CSV</source>
        <translation>Экспорт в CSV KeePassXC</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>The file %1 could not be written. Check the folder and the disk.</source>
        <translation>Не удалось записать файл %1. Проверьте папку и диск.</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>Экспорт выполнен</translation>
    </message>
    <message>
        <source>The wallet was exported to %1, readable by you only.</source>
        <translation>Кошелёк экспортирован в %1; файл доступен для чтения только вам.</translation>
    </message>
    <message>
        <source>Exports and databases (*.csv *.json *.xml *.kdbx *.1pux);;All files (*)</source>
        <translation>Экспорты и базы (*.csv *.json *.xml *.kdbx *.1pux);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Every entry of the file is already in the wallet.</source>
        <translation>Все записи файла уже есть в кошельке.</translation>
    </message>
    <message>
        <source>Save the attachments?</source>
        <translation>Сохранить вложения?</translation>
    </message>
    <message>
        <source>Attached files in the import: %1. A wallet cannot keep them. Save them into a folder now, each readable by you only?</source>
        <translation>Вложенные файлы в импорте: %1. Кошелёк не может их хранить. Сохранить их сейчас в папку, каждый доступным только вам?</translation>
    </message>
    <message>
        <source>Save the attachments</source>
        <translation>Сохранение вложений</translation>
    </message>
    <message>
        <source>Attachments saved</source>
        <translation>Вложения сохранены</translation>
    </message>
    <message>
        <source>Attached files saved in %2: %1.</source>
        <translation>Вложенные файлы сохранены в %2: %1.</translation>
    </message>
    <message>
        <source>Attachments not all saved</source>
        <translation>Сохранены не все вложения</translation>
    </message>
    <message>
        <source>Attached files saved: %1 of %2. %3</source>
        <translation>Сохранено вложенных файлов: %1 из %2. %3</translation>
    </message>
    <message>
        <source>Not opened</source>
        <translation>Не открыто</translation>
    </message>
</context>
<context>
    <name>ExpiryNotice</name>
    <message>
        <source>%1 expiration dates have passed or come within 30 days: &lt;a href=&quot;health&quot;&gt;Wallet health&lt;/a&gt;</source>
        <translation>Сроков действия, истёкших или истекающих в ближайшие 30 дней: %1. &lt;a href=&quot;health&quot;&gt;Здоровье кошелька&lt;/a&gt;</translation>
    </message>
</context>
<context>
    <name>ExportCommand</name>
    <message>
        <source>Writes every folder, item and secret in plain text.</source>
        <translation>Выводит все папки, записи и секреты открытым текстом.</translation>
    </message>
    <message>
        <source>csv (KeePassXC CSV, the default) or json.</source>
        <translation>csv (CSV KeePassXC, по умолчанию) или json.</translation>
    </message>
    <message>
        <source>Writes &lt;file&gt;, readable by you alone, instead of standard output.</source>
        <translation>Записывает &lt;file&gt;, доступный только вам, вместо стандартного вывода.</translation>
    </message>
    <message>
        <source>--format takes csv or json, not &quot;%1&quot;</source>
        <translation>--format принимает csv или json, а не «%1»</translation>
    </message>
    <message>
        <source>%1 could not be written: nothing was left behind</source>
        <translation>%1 не удалось записать: ничего не осталось</translation>
    </message>
    <message>
        <source>the export could not be written</source>
        <translation>экспорт не удалось записать</translation>
    </message>
</context>
<context>
    <name>GenerateCommand</name>
    <message>
        <source>Generates a password.</source>
        <translation>Создаёт пароль.</translation>
    </message>
</context>
<context>
    <name>GeneratorOptions</name>
    <message>
        <source>Generates &lt;n&gt; characters (1 to 99).</source>
        <translation>Создаёт &lt;n&gt; символов (от 1 до 99).</translation>
    </message>
    <message>
        <source>Uses small letters.</source>
        <translation>Использует строчные буквы.</translation>
    </message>
    <message>
        <source>Uses capital letters.</source>
        <translation>Использует заглавные буквы.</translation>
    </message>
    <message>
        <source>Uses digits.</source>
        <translation>Использует цифры.</translation>
    </message>
    <message>
        <source>Uses special symbols.</source>
        <translation>Использует специальные символы.</translation>
    </message>
    <message>
        <source>the generator needs at least one class of characters</source>
        <translation>генератору нужен хотя бы один класс символов</translation>
    </message>
    <message>
        <source>Makes a passphrase of &lt;n&gt; words (3 to 20) of the EFF long list instead.</source>
        <translation>Вместо этого составляет парольную фразу из &lt;n&gt; слов (от 3 до 20) длинного списка EFF.</translation>
    </message>
</context>
<context>
    <name>HealthDialog</name>
    <message>
        <source>Wallet health</source>
        <translation>Здоровье кошелька</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Проблема</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Reading the wallet...</source>
        <translation>Чтение кошелька...</translation>
    </message>
    <message>
        <source>Checking passwords...</source>
        <translation>Проверка паролей...</translation>
    </message>
    <message>
        <source>Checking passwords and looking them up in the breached-password list...</source>
        <translation>Проверка паролей и поиск их в списке утёкших паролей...</translation>
    </message>
    <message>
        <source>No problems found.</source>
        <translation>Проблем не найдено.</translation>
    </message>
    <message>
        <source>%1 problems found in %2 items.</source>
        <translation>Найдено проблем: %1, в записях: %2.</translation>
    </message>
    <message>
        <source>This report is partial: %1 fields could not be read.</source>
        <translation>Отчёт неполон: не удалось прочитать полей: %1.</translation>
    </message>
    <message>
        <source>This report is partial: %1 passwords could not be looked up, because the breached-password list could not be read to its end.</source>
        <translation>Отчёт неполон: не удалось проверить паролей: %1, потому что список утёкших паролей не удалось дочитать до конца.</translation>
    </message>
    <message>
        <source>Breaches were not checked: %1</source>
        <translation>Утечки не проверялись: %1</translation>
    </message>
    <message>
        <source>This field cannot be read: the wallet file may be damaged</source>
        <translation>Это поле не удаётся прочитать: файл кошелька, возможно, повреждён</translation>
    </message>
    <message>
        <source>Password found in known data breaches (%1 times)</source>
        <translation>Пароль найден в известных утечках данных (%1 раз)</translation>
    </message>
    <message>
        <source>The same as the master password</source>
        <translation>Совпадает с главным паролем</translation>
    </message>
    <message>
        <source>Expired on %1</source>
        <translation>Срок истёк %1</translation>
    </message>
    <message>
        <source>Weak password (about 10^%1 guesses)</source>
        <translation>Слабый пароль (около 10^%1 попыток)</translation>
    </message>
    <message>
        <source>Password used by %1 items</source>
        <translation>Пароль используется в записях: %1</translation>
    </message>
    <message>
        <source>Expires on %1</source>
        <translation>Срок истекает %1</translation>
    </message>
    <message>
        <source>Empty password</source>
        <translation>Пустой пароль</translation>
    </message>
    <message>
        <source>The previous password is the same as this one</source>
        <translation>Предыдущий пароль совпадает с этим</translation>
    </message>
    <message>
        <source>Password unchanged since %1</source>
        <translation>Пароль не менялся с %1</translation>
    </message>
    <message>
        <source>Excluded from the report</source>
        <translation>Исключено из отчёта</translation>
    </message>
    <message>
        <source>Change...</source>
        <translation>Изменить...</translation>
    </message>
    <message>
        <source>Include in the report</source>
        <translation>Включить в отчёт</translation>
    </message>
    <message>
        <source>Exclude from the report</source>
        <translation>Исключить из отчёта</translation>
    </message>
</context>
<context>
    <name>ImportCommand</name>
    <message>
        <source>Imports another password manager&apos;s export into a new folder.</source>
        <translation>Импортирует экспорт другого менеджера паролей в новую папку.</translation>
    </message>
    <message>
        <source>Imports without asking, after the preview.</source>
        <translation>Импортирует без вопроса, после предпросмотра.</translation>
    </message>
    <message>
        <source>%1 is not a file</source>
        <translation>%1 — не файл</translation>
    </message>
    <message>
        <source>nothing was imported: the file has problems</source>
        <translation>ничего не импортировано: в файле есть ошибки</translation>
    </message>
    <message>
        <source>nothing was imported: run again with --yes to import</source>
        <translation>ничего не импортировано: для импорта запустите снова с --yes</translation>
    </message>
    <message>
        <source>the import could not be written: nothing changed</source>
        <translation>импорт не удалось записать: ничего не изменено</translation>
    </message>
    <message>
        <source>Imported into &quot;%1&quot;.</source>
        <translation>Импортировано в «%1».</translation>
    </message>
    <message>
        <source>Found: %1</source>
        <translation>Найдено: %1</translation>
    </message>
    <message>
        <source>%1 folders, %2 items, %3 fields, into a new folder</source>
        <translation>Папок: %1, записей: %2, полей: %3 — в новую папку</translation>
    </message>
    <message>
        <source>  %1 (fields: %2)</source>
        <translation>  %1 (полей: %2)</translation>
    </message>
    <message>
        <source>Will not come along: %1</source>
        <translation>Не переносится: %1</translation>
    </message>
    <message>
        <source>The key file of a KeePass database; its password is read as the master password is, on the next line.</source>
        <translation>Файл-ключ базы KeePass; её пароль читается так же, как главный пароль, следующей строкой.</translation>
    </message>
    <message>
        <source>Password of the KeePass database: </source>
        <translation>Пароль базы KeePass: </translation>
    </message>
    <message>
        <source>the key file %1 cannot be read</source>
        <translation>файл-ключ %1 не читается</translation>
    </message>
    <message>
        <source>The export (a CSV of KeePassXC, Bitwarden, LastPass, 1Password or a browser, Bitwarden JSON, KeePass XML or 1Password 1PUX) or KeePass database.</source>
        <translation>Экспорт (CSV KeePassXC, Bitwarden, LastPass, 1Password или браузера, JSON Bitwarden, XML KeePass или 1PUX 1Password) или база KeePass.</translation>
    </message>
</context>
<context>
    <name>ImportDialog</name>
    <message>
        <source>Import from another manager</source>
        <translation>Импорт из другого менеджера</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Fields</source>
        <translation>Поля</translation>
    </message>
    <message>
        <source>These lines could not be read. Nothing is imported until the file is mended:</source>
        <translation>Эти строки не удалось прочитать. Пока файл не исправлен, ничего не импортируется:</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импортировать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Found: %1</source>
        <translation>Найдено: %1</translation>
    </message>
    <message>
        <source>%1 folders, %2 items, %3 fields, into a new folder</source>
        <translation>Папок: %1, записей: %2, полей: %3 — в новую папку</translation>
    </message>
    <message>
        <source>Skip entries that are already in the wallet</source>
        <translation>Пропустить записи, которые уже есть в кошельке</translation>
    </message>
    <message>
        <source>Everything the file holds comes along.</source>
        <translation>Всё содержимое файла переносится.</translation>
    </message>
    <message>
        <source>Will not come along:</source>
        <translation>Не переносится:</translation>
    </message>
</context>
<context>
    <name>ItemFields</name>
    <message>
        <source>the item has no one-time password</source>
        <translation>у записи нет одноразового пароля</translation>
    </message>
</context>
<context>
    <name>KVChangePassword</name>
    <message>
        <source>Kelvaron Desktop</source>
        <translation>Kelvaron Desktop</translation>
    </message>
    <message>
        <source>Current password</source>
        <translation>Текущий пароль</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Новый пароль</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>Подтвердите новый пароль</translation>
    </message>
    <message>
        <source>Change password</source>
        <translation>Сменить пароль</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Current password (wrong current password)</source>
        <translation>Текущий пароль (неверный текущий пароль)</translation>
    </message>
    <message>
        <source>New password (cannot be empty)</source>
        <translation>Новый пароль (не может быть пустым)</translation>
    </message>
    <message>
        <source>Confirm new password (not equal)</source>
        <translation>Подтвердите новый пароль (не совпадает)</translation>
    </message>
    <message>
        <source>New password (not equal)</source>
        <translation>Новый пароль (не совпадает)</translation>
    </message>
    <message>
        <source>The wallet could not be re-encrypted, so nothing was changed. Your current password still opens it.</source>
        <translation>Не удалось перешифровать кошелёк, поэтому ничего не изменено. Текущий пароль по-прежнему открывает его.</translation>
    </message>
    <message>
        <source>These items cannot be read with the current password, so nothing was changed:</source>
        <translation>Эти записи не читаются текущим паролем, поэтому ничего не изменено:</translation>
    </message>
    <message>
        <source>(%1 more)</source>
        <translation>(и ещё %1)</translation>
    </message>
    <message>
        <source>Password not changed</source>
        <translation>Пароль не изменён</translation>
    </message>
    <message>
        <source>Re-encrypting the wallet, please wait...</source>
        <translation>Кошелёк перешифровывается, подождите...</translation>
    </message>
    <message>
        <source>A memory-hard key makes every guess of the password slow for anyone who copies the wallet file or a backup. Unlocking takes a moment longer.</source>
        <translation>Ключ, требующий много памяти, замедляет каждую попытку подобрать пароль для того, кто скопирует файл кошелька или резервную копию. Разблокировка занимает чуть больше времени.</translation>
    </message>
    <message>
        <source>Strong protection (Argon2id)</source>
        <translation>Усиленная защита (Argon2id)</translation>
    </message>
    <message>
        <source>Without it, a copied file is quickly guessed.</source>
        <translation>Без неё копию файла быстро взломают.</translation>
    </message>
    <message>
        <source>Give up strong protection?</source>
        <translation>Отказаться от усиленной защиты?</translation>
    </message>
    <message>
        <source>The wallet will use the original protection: anyone with a copy of the file can test passwords very fast, only the first 32 bytes of the password count, and changes made to the file are no longer detected. Change the password this way?</source>
        <translation>Кошелёк будет защищён исходным способом: любой, у кого есть копия файла, сможет очень быстро перебирать пароли, в пароле будут учитываться только первые 32 байта, а изменения в файле больше не будут обнаруживаться. Сменить пароль так?</translation>
    </message>
</context>
<context>
    <name>KVCustomMessage</name>
    <message>
        <source>Kelvaron Desktop</source>
        <translation>Kelvaron Desktop</translation>
    </message>
</context>
<context>
    <name>KVFieldEdit</name>
    <message>
        <source>Kelvaron Desktop - field</source>
        <translation>Kelvaron Desktop - поле</translation>
    </message>
    <message>
        <source>Generate new password</source>
        <translation>Создать новый пароль</translation>
    </message>
    <message>
        <source>Password settings</source>
        <translation>Настройки пароля</translation>
    </message>
    <message>
        <source>Password length</source>
        <translation>Длина пароля</translation>
    </message>
    <message>
        <source>Use capital letters</source>
        <translation>Заглавные буквы</translation>
    </message>
    <message>
        <source>Use small letters</source>
        <translation>Строчные буквы</translation>
    </message>
    <message>
        <source>Use digits</source>
        <translation>Цифры</translation>
    </message>
    <message>
        <source>Use special symbols</source>
        <translation>Специальные символы</translation>
    </message>
    <message>
        <source>Special symbols allowed for use</source>
        <translation>Разрешённые специальные символы</translation>
    </message>
    <message>
        <source>(use current password as template for generation)</source>
        <translation>(текущий пароль служит образцом для нового)</translation>
    </message>
    <message>
        <source>Select field...</source>
        <translation>Выберите поле...</translation>
    </message>
    <message>
        <source>The field could not be saved.</source>
        <translation>Поле не удалось сохранить.</translation>
    </message>
    <message>
        <source>Smart password generation</source>
        <translation>Умная генерация пароля</translation>
    </message>
    <message>
        <source>Previous password is a special type of field that keeps the previous password of this item. It cannot be set by hand: it is filled automatically when you change any password field of the item.</source>
        <translation>«Предыдущий пароль» — особый тип поля, который хранит прежний пароль этой записи. Его нельзя задать вручную: он заполняется автоматически, когда вы меняете любое поле пароля записи.</translation>
    </message>
    <message>
        <source>Show the password while editing</source>
        <translation>Показать пароль при вводе</translation>
    </message>
    <message>
        <source>Not a usable key.</source>
        <translation>Ключ не годится.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date: pick one to replace it.</source>
        <translation>«%1» — не дата: выберите дату, чтобы заменить значение.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a time: pick one to replace it.</source>
        <translation>«%1» — не время: выберите время, чтобы заменить значение.</translation>
    </message>
    <message>
        <source>Leave out look-alike characters (0 O 1 l I |)</source>
        <translation>Без похожих символов (0 O 1 l I |)</translation>
    </message>
    <message>
        <source>Passphrase: words instead of characters</source>
        <translation>Парольная фраза: слова вместо символов</translation>
    </message>
    <message>
        <source>words,</source>
        <translation>слов,</translation>
    </message>
    <message>
        <source>joined by</source>
        <translation>через</translation>
    </message>
    <message>
        <source>Each word starts with a capital</source>
        <translation>Каждое слово с заглавной буквы</translation>
    </message>
</context>
<context>
    <name>KVFirstStart</name>
    <message>
        <source>Kelvaron Desktop</source>
        <translation>Kelvaron Desktop</translation>
    </message>
    <message>
        <source>Enter new master password</source>
        <translation>Введите новый мастер-пароль</translation>
    </message>
    <message>
        <source>Confirm master password</source>
        <translation>Подтвердите мастер-пароль</translation>
    </message>
    <message>
        <source>Backup folder</source>
        <translation>Папка резервных копий</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Create new password database</source>
        <translation>Создать новую базу паролей</translation>
    </message>
    <message>
        <source>Restore the database from backup file</source>
        <translation>Восстановить базу из резервной копии</translation>
    </message>
    <message>
        <source>New master password</source>
        <translation>Новый мастер-пароль</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>If you used Kelvaron before, you can restore your data from a backup file. Select the backup file and click &apos;OK&apos; to proceed.</source>
        <translation>Если вы уже пользовались Kelvaron, вы можете восстановить данные из резервной копии. Выберите файл резервной копии и нажмите «OK», чтобы продолжить.</translation>
    </message>
    <message>
        <source>This is the first start of the application. Enter your new master password and confirm it to continue. Make sure that you remember the new password or keep it written down in a safe place: if the master password is lost or forgotten, the data cannot be restored.</source>
        <translation>Это первый запуск программы. Введите новый мастер-пароль и подтвердите его, чтобы продолжить. Убедитесь, что вы помните новый пароль или храните его записанным в надёжном месте: если мастер-пароль потерян или забыт, данные восстановить нельзя.</translation>
    </message>
    <message>
        <source>A memory-hard key makes every guess of the password slow for anyone who copies the wallet file or a backup. Unlocking takes a moment longer.</source>
        <translation>Ключ, требующий много памяти, замедляет каждую попытку подобрать пароль для того, кто скопирует файл кошелька или резервную копию. Разблокировка занимает чуть больше времени.</translation>
    </message>
    <message>
        <source>Strong protection (Argon2id)</source>
        <translation>Усиленная защита (Argon2id)</translation>
    </message>
    <message>
        <source>Without it, a copied file is quickly guessed.</source>
        <translation>Без неё копию файла быстро взломают.</translation>
    </message>
    <message>
        <source>Backups and sync copies (*.zip kelvaron-sync.dat);;All files (*)</source>
        <translation>Резервные копии и копии синхронизации (*.zip kelvaron-sync.dat);;Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>KVPasswordDialog</name>
    <message>
        <source>Kelvaron Desktop</source>
        <translation>Kelvaron Desktop</translation>
    </message>
    <message>
        <source>Kelvaron master password</source>
        <translation>Мастер-пароль Kelvaron</translation>
    </message>
</context>
<context>
    <name>KVRestoreDialog</name>
    <message>
        <source>Kelvaron Desktop - Recovery</source>
        <translation>Kelvaron Desktop - восстановление</translation>
    </message>
    <message>
        <source>Backup files</source>
        <translation>Резервные копии</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Delete backup</source>
        <translation>Удаление резервной копии</translation>
    </message>
    <message>
        <source>Do you want to delete the backup file &apos;%1&apos;? It cannot be brought back.</source>
        <translation>Удалить файл резервной копии «%1»? Вернуть его будет нельзя.</translation>
    </message>
    <message>
        <source>The backup file could not be deleted.</source>
        <translation>Не удалось удалить файл резервной копии.</translation>
    </message>
</context>
<context>
    <name>KdbxKeyDialog</name>
    <message>
        <source>Open the KeePass database</source>
        <translation>Открытие базы KeePass</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>Key file:</source>
        <translation>Файл-ключ:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>What opens %1?</source>
        <translation>Чем открыть %1?</translation>
    </message>
    <message>
        <source>Key file</source>
        <translation>Файл-ключ</translation>
    </message>
    <message>
        <source>The key file %1 cannot be read.</source>
        <translation>Файл-ключ %1 не читается.</translation>
    </message>
</context>
<context>
    <name>KeyTyper</name>
    <message>
        <source>Typing stopped: another window took the focus.</source>
        <translation>Набор остановлен: фокус получило другое окно.</translation>
    </message>
</context>
<context>
    <name>LockCloser</name>
    <message>
        <source>the field editor</source>
        <translation>редактор поля</translation>
    </message>
    <message>
        <source>the item or folder editor</source>
        <translation>редактор элемента или папки</translation>
    </message>
    <message>
        <source>Change password</source>
        <translation>окно «Сменить пароль»</translation>
    </message>
    <message>
        <source>Labels</source>
        <translation>окно «Метки»</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>окно «Настройки»</translation>
    </message>
    <message>
        <source>the import preview</source>
        <translation>предпросмотр импорта</translation>
    </message>
    <message>
        <source>Move to</source>
        <translation>окно «Переместить в»</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>окно «Восстановление»</translation>
    </message>
    <message>
        <source>the password dialog</source>
        <translation>окно пароля</translation>
    </message>
</context>
<context>
    <name>LsCommand</name>
    <message>
        <source>Lists the folders and items in a folder.</source>
        <translation>Перечисляет папки и записи в папке.</translation>
    </message>
    <message>
        <source>The folder; the root when left out.</source>
        <translation>Папка; если не указана — корень.</translation>
    </message>
    <message>
        <source>Lists every folder and item below, as paths.</source>
        <translation>Перечисляет все папки и записи ниже в виде путей.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is an item: use show</source>
        <translation>«%1» — запись: используйте show</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Kelvaron Desktop</source>
        <translation>Kelvaron Desktop</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Create item / create field&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Создать запись / создать поле&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Edit item / edit field&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Изменить запись / изменить поле&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Copy field value to clipboard&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Скопировать значение поля в буфер обмена&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Create folder&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Создать папку&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Go to upper level&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;На уровень выше&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Панель инструментов</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Найти</translation>
    </message>
    <message>
        <source>Send feedback</source>
        <translation>Отправить отзыв</translation>
    </message>
    <message>
        <source>Backup folder is not set yet</source>
        <translation>Папка резервных копий ещё не задана</translation>
    </message>
    <message>
        <source>Select backup folder</source>
        <translation>Выберите папку резервных копий</translation>
    </message>
    <message>
        <source>Stick</source>
        <translation>Закрепить</translation>
    </message>
    <message>
        <source>Kelvaron</source>
        <translation>Kelvaron</translation>
    </message>
    <message>
        <source>Deletion cancelled</source>
        <translation>Удаление отменено</translation>
    </message>
    <message>
        <source>Non-empty folder cannot be deleted</source>
        <translation>Непустую папку удалить нельзя</translation>
    </message>
    <message>
        <source>You are going to delete the field. Are you sure you want to proceed?</source>
        <translation>Вы собираетесь удалить поле. Продолжить?</translation>
    </message>
    <message>
        <source>2 attempts left</source>
        <translation>Осталось 2 попытки</translation>
    </message>
    <message>
        <source>1 attempt left</source>
        <translation>Осталась 1 попытка</translation>
    </message>
    <message>
        <source>Empty password!</source>
        <translation>Пустой пароль!</translation>
    </message>
    <message>
        <source>Password cannot be empty, try again</source>
        <translation>Пароль не может быть пустым, попробуйте ещё раз</translation>
    </message>
    <message>
        <source>Wrong password!</source>
        <translation>Неверный пароль!</translation>
    </message>
    <message>
        <source>Too many failed login attempts, leaving the application</source>
        <translation>Слишком много неудачных попыток входа, приложение закрывается</translation>
    </message>
    <message>
        <source>Password is wrong, try again</source>
        <translation>Пароль неверен, попробуйте ещё раз</translation>
    </message>
    <message>
        <source>Password was changed</source>
        <translation>Пароль изменён</translation>
    </message>
    <message>
        <source>Backup file successfully created</source>
        <translation>Резервная копия создана</translation>
    </message>
    <message>
        <source>Backup failure</source>
        <translation>Ошибка резервного копирования</translation>
    </message>
    <message>
        <source>Backup files (*.zip)</source>
        <translation>Резервные копии (*.zip)</translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation>Не сохранено</translation>
    </message>
    <message>
        <source>The wallet could not be changed: the file cannot be written. Nothing was lost; check the disk and the file&apos;s permissions.</source>
        <translation>Кошелёк не удалось изменить: в файл нельзя записать. Ничего не потеряно; проверьте диск и права доступа к файлу.</translation>
    </message>
    <message>
        <source>Search: %1</source>
        <translation>Поиск: %1</translation>
    </message>
    <message>
        <source>No match</source>
        <translation>Ничего не найдено</translation>
    </message>
    <message>
        <source>Found: %1; the first %2 are shown</source>
        <translation>Найдено: %1; показаны первые %2</translation>
    </message>
    <message>
        <source>Found: %1</source>
        <translation>Найдено: %1</translation>
    </message>
    <message>
        <source>Kelvaron is locked. Click &quot;Unlock&quot; to go on working.</source>
        <translation>Kelvaron заблокирован. Нажмите «Разблокировать», чтобы продолжить работу.</translation>
    </message>
    <message>
        <source>Kelvaron was locked automatically to keep your data safe. Click &quot;Unlock&quot; to go on working.</source>
        <translation>Kelvaron заблокирован автоматически, чтобы сберечь ваши данные. Нажмите «Разблокировать», чтобы продолжить работу.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Delete item / delete field&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Удалить запись / удалить поле&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>You have to set a default backup folder before you can create backups or restore your data. Do you want to do it now?</source>
        <translation>Чтобы создавать резервные копии и восстанавливать данные, нужно задать папку для резервных копий. Сделать это сейчас?</translation>
    </message>
    <message>
        <source>The application is now locked. Unlock it with your new password.</source>
        <translation>Программа заблокирована. Разблокируйте её новым паролем.</translation>
    </message>
    <message>
        <source>The backup was successfully saved in your backup folder &apos;</source>
        <translation>Резервная копия успешно сохранена в папке резервных копий &apos;</translation>
    </message>
    <message>
        <source>The backup failed. Report this error to the developers.</source>
        <translation>Резервное копирование не удалось. Сообщите об этой ошибке разработчикам.</translation>
    </message>
    <message>
        <source>Copied; the clipboard clears in %1 s</source>
        <translation>Скопировано; буфер обмена очистится через %1 с</translation>
    </message>
    <message>
        <source>Show secrets</source>
        <translation>Показать секреты</translation>
    </message>
    <message>
        <source>Show the passwords and PIN codes of this item (Ctrl+H)</source>
        <translation>Показать пароли и PIN-коды этой записи (Ctrl+H)</translation>
    </message>
    <message>
        <source>Import a KeePassXC CSV, Bitwarden CSV or Bitwarden JSON export</source>
        <translation>Импортировать экспорт KeePassXC CSV, Bitwarden CSV или Bitwarden JSON</translation>
    </message>
    <message>
        <source>Export every item as a KeePassXC CSV file, in plain text</source>
        <translation>Экспортировать все записи в файл CSV KeePassXC открытым текстом</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Инструменты</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Import from another &amp;manager...</source>
        <translation>Импорт из другого &amp;менеджера...</translation>
    </message>
    <message>
        <source>E&amp;xport...</source>
        <translation>&amp;Экспорт...</translation>
    </message>
    <message>
        <source>&amp;Lock</source>
        <translation>За&amp;блокировать</translation>
    </message>
    <message>
        <source>&amp;Sync</source>
        <translation>&amp;Синхронизация</translation>
    </message>
    <message>
        <source>&amp;Backup</source>
        <translation>&amp;Резервная копия</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Восстановить</translation>
    </message>
    <message>
        <source>L&amp;abels</source>
        <translation>&amp;Метки</translation>
    </message>
    <message>
        <source>&amp;Change password...</source>
        <translation>Сменить &amp;пароль...</translation>
    </message>
    <message>
        <source>&amp;Preferences</source>
        <translation>&amp;Настройки</translation>
    </message>
    <message>
        <source>&amp;Website</source>
        <translation>&amp;Сайт</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;О программе...</translation>
    </message>
    <message>
        <source>New &amp;item...</source>
        <translation>Новая &amp;запись...</translation>
    </message>
    <message>
        <source>New &amp;folder...</source>
        <translation>Новая &amp;папка...</translation>
    </message>
    <message>
        <source>&amp;Edit...</source>
        <translation>&amp;Изменить...</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Copy value</source>
        <translation>&amp;Копировать значение</translation>
    </message>
    <message>
        <source>&amp;Move to...</source>
        <translation>П&amp;ереместить в...</translation>
    </message>
    <message>
        <source>&amp;Up a level</source>
        <translation>На уровень &amp;выше</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>Not moved</source>
        <translation>Не перемещено</translation>
    </message>
    <message>
        <source>New fie&amp;ld...</source>
        <translation>Новое по&amp;ле...</translation>
    </message>
    <message>
        <source>Kelvaron keeps running</source>
        <translation>Kelvaron продолжает работать</translation>
    </message>
    <message>
        <source>Kelvaron is still running in the system tray. Choose Quit in its menu or in the File menu to end it.</source>
        <translation>Kelvaron по-прежнему работает в системном трее. Чтобы завершить его, выберите «Выход» в его меню или в меню «Файл».</translation>
    </message>
    <message>
        <source>Show/Hide</source>
        <translation>Показать/скрыть</translation>
    </message>
    <message>
        <source>The wallet locked while %1 was open: it was closed without saving.</source>
        <translation>Кошелёк заблокирован, и без сохранения закрыто: %1.</translation>
    </message>
    <message>
        <source>This field holds no usable one-time password key.</source>
        <translation>В этом поле нет пригодного ключа одноразовых паролей.</translation>
    </message>
    <message>
        <source>Code copied: valid for %1 s more; the clipboard clears in %2 s</source>
        <translation>Код скопирован: действует ещё %1 с; буфер обмена очистится через %2 с</translation>
    </message>
    <message>
        <source>&amp;Restore from archive...</source>
        <translation>&amp;Восстановить из архива...</translation>
    </message>
    <message>
        <source>Replace the wallet with the one in a backup archive (a safety backup is kept)</source>
        <translation>Заменить кошелёк тем, что лежит в архиве резервной копии (страховочная копия сохраняется)</translation>
    </message>
    <message>
        <source>Wallet &amp;health...</source>
        <translation>&amp;Здоровье кошелька...</translation>
    </message>
    <message>
        <source>&amp;Deleted items...</source>
        <translation>&amp;Удалённые записи...</translation>
    </message>
    <message>
        <source>You are going to delete the item with its fields. You can bring it back from Tools &gt; Deleted items. Do you want to continue?</source>
        <translation>Запись будет удалена вместе с полями. Её можно вернуть в меню «Инструменты» &gt; «Удалённые записи». Продолжить?</translation>
    </message>
    <message>
        <source>Copy &amp;user name</source>
        <translation>Копировать &amp;имя пользователя</translation>
    </message>
    <message>
        <source>Copy &amp;password</source>
        <translation>Копировать &amp;пароль</translation>
    </message>
    <message>
        <source>&amp;Open web address</source>
        <translation>&amp;Открыть веб-адрес</translation>
    </message>
    <message>
        <source>This item has no field &quot;%1&quot;.</source>
        <translation>У этой записи нет поля «%1».</translation>
    </message>
    <message>
        <source>&amp;Auto-type</source>
        <translation>&amp;Автонабор</translation>
    </message>
    <message>
        <source>Enter the master password to auto-type</source>
        <translation>Введите главный пароль для автонабора</translation>
    </message>
    <message>
        <source>The password is wrong: nothing was typed.</source>
        <translation>Пароль неверен: ничего не набрано.</translation>
    </message>
</context>
<context>
    <name>MkdirCommand</name>
    <message>
        <source>Adds a folder.</source>
        <translation>Добавляет папку.</translation>
    </message>
    <message>
        <source>The new folder, in an existing folder.</source>
        <translation>Новая папка в существующей папке.</translation>
    </message>
    <message>
        <source>the folder could not be written: nothing changed</source>
        <translation>папку не удалось записать: ничего не изменено</translation>
    </message>
    <message>
        <source>Added %1/ as @%2.</source>
        <translation>Добавлено: %1/ (@%2).</translation>
    </message>
</context>
<context>
    <name>MoveToDialog</name>
    <message>
        <source>Move to</source>
        <translation>Переместить в</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Переместить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Move &quot;%1&quot; to:</source>
        <translation>Переместить «%1» в:</translation>
    </message>
    <message>
        <source>Kelvaron</source>
        <translation>Kelvaron</translation>
    </message>
    <message>
        <source>The top of the wallet cannot be moved.</source>
        <translation>Вершину кошелька переместить нельзя.</translation>
    </message>
    <message>
        <source>The item is no longer in the wallet.</source>
        <translation>Этой записи больше нет в кошельке.</translation>
    </message>
    <message>
        <source>Items can only be moved into a folder.</source>
        <translation>Записи можно перемещать только в папку.</translation>
    </message>
    <message>
        <source>A folder cannot be moved into itself or into a folder inside it.</source>
        <translation>Папку нельзя переместить в саму себя или во вложенную в неё папку.</translation>
    </message>
    <message>
        <source>The wallet could not be written, so nothing was moved.</source>
        <translation>В кошелёк не удалось записать, поэтому ничего не перемещено.</translation>
    </message>
</context>
<context>
    <name>MvCommand</name>
    <message>
        <source>Moves an item or folder into a folder.</source>
        <translation>Перемещает запись или папку в папку.</translation>
    </message>
    <message>
        <source>The item or folder to move.</source>
        <translation>Перемещаемая запись или папка.</translation>
    </message>
    <message>
        <source>The folder to move it into.</source>
        <translation>Папка, в которую её переместить.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is in that folder already</source>
        <translation>«%1» уже есть в этой папке</translation>
    </message>
    <message>
        <source>Moved to %1.</source>
        <translation>Перемещено: %1.</translation>
    </message>
    <message>
        <source>the root does not move</source>
        <translation>корень не перемещается</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not in the wallet</source>
        <translation>«%1» нет в кошельке</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a folder</source>
        <translation>«%1» — не папка</translation>
    </message>
    <message>
        <source>a folder cannot move into itself</source>
        <translation>папку нельзя переместить в саму себя</translation>
    </message>
    <message>
        <source>the move could not be written: nothing changed</source>
        <translation>перемещение не удалось записать: ничего не изменено</translation>
    </message>
</context>
<context>
    <name>OtpKey</name>
    <message>
        <source>There is no secret key.</source>
        <translation>Нет секретного ключа.</translation>
    </message>
    <message>
        <source>The secret key is not valid Base32 (letters A to Z and digits 2 to 7).</source>
        <translation>Секретный ключ не в формате Base32 (латинские буквы от A до Z и цифры от 2 до 7).</translation>
    </message>
    <message>
        <source>The key address is neither otpauth://totp/ nor otpauth://hotp/.</source>
        <translation>Адрес ключа не начинается ни с otpauth://totp/, ни с otpauth://hotp/.</translation>
    </message>
    <message>
        <source>The algorithm %1 is not one of SHA1, SHA256 and SHA512.</source>
        <translation>Алгоритм %1 не входит в число SHA1, SHA256 и SHA512.</translation>
    </message>
    <message>
        <source>A code has %1 to %2 digits, not %3.</source>
        <translation>В коде от %1 до %2 цифр, а не %3.</translation>
    </message>
    <message>
        <source>A code lasts 1 to %1 seconds, not %2.</source>
        <translation>Код действует от 1 до %1 секунд, а не %2.</translation>
    </message>
    <message>
        <source>A counter-based key needs its counter.</source>
        <translation>Ключу на счётчике нужно значение счётчика.</translation>
    </message>
</context>
<context>
    <name>OtpPanel</name>
    <message>
        <source>Read QR code</source>
        <translation>Прочитать QR-код</translation>
    </message>
    <message>
        <source>Show QR code</source>
        <translation>Показать QR-код</translation>
    </message>
    <message>
        <source>From a picture file...</source>
        <translation>Из файла с картинкой...</translation>
    </message>
    <message>
        <source>From the clipboard</source>
        <translation>Из буфера обмена</translation>
    </message>
    <message>
        <source>No issuer or account named</source>
        <translation>Сервис и учётная запись не указаны</translation>
    </message>
    <message>
        <source>Steam Guard, 5 characters</source>
        <translation>Steam Guard, 5 символов</translation>
    </message>
    <message>
        <source>%1, %2 digits, counter %3</source>
        <translation>%1, цифр: %2, счётчик %3</translation>
    </message>
    <message>
        <source>%1, %2 digits, every %3 s</source>
        <translation>%1, цифр: %2, каждые %3 с</translation>
    </message>
    <message>
        <source>; code now %1</source>
        <translation>; сейчас код %1</translation>
    </message>
    <message>
        <source>Read a QR code</source>
        <translation>Чтение QR-кода</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation>Картинки (*.png *.jpg *.jpeg *.bmp *.gif)</translation>
    </message>
    <message>
        <source>it is not an otpauth:// address.</source>
        <translation>это не адрес otpauth://.</translation>
    </message>
    <message>
        <source>The QR code holds no one-time password key: %1</source>
        <translation>В QR-коде нет ключа одноразовых паролей: %1</translation>
    </message>
    <message>
        <source>QR code</source>
        <translation>QR-код</translation>
    </message>
    <message>
        <source>Scan this code with an authenticator app to add the same key there. Anyone who sees it can make your codes.</source>
        <translation>Отсканируйте этот код приложением-аутентификатором, чтобы добавить туда тот же ключ. Любой, кто его увидит, сможет получать ваши коды.</translation>
    </message>
</context>
<context>
    <name>OtpRows</name>
    <message>
        <source>(not a usable key)</source>
        <translation>(ключ не годится)</translation>
    </message>
    <message>
        <source>Next code</source>
        <translation>Следующий код</translation>
    </message>
    <message>
        <source>%1 · %2 s</source>
        <translation>%1 · %2 с</translation>
    </message>
</context>
<context>
    <name>PasswordInput</name>
    <message>
        <source>no password on descriptor %1</source>
        <translation>в дескрипторе %1 нет пароля</translation>
    </message>
    <message>
        <source>no terminal to ask for the password: use --password-stdin or --password-fd</source>
        <translation>нет терминала, чтобы спросить пароль: используйте --password-stdin или --password-fd</translation>
    </message>
    <message>
        <source>no password was typed</source>
        <translation>пароль не введён</translation>
    </message>
</context>
<context>
    <name>Prefs</name>
    <message>
        <source>Kelvaron Preferences</source>
        <translation>Настройки Kelvaron</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>automatically lock the app if it is not used</source>
        <translation>блокировать приложение, если им не пользуются</translation>
    </message>
    <message>
        <source>show app in tray</source>
        <translation>показывать значок в трее</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Резервная копия</translation>
    </message>
    <message>
        <source>Backup folder</source>
        <translation>Папка резервных копий</translation>
    </message>
    <message>
        <source>Synchronization</source>
        <translation>Синхронизация</translation>
    </message>
    <message>
        <source>Select backup folder</source>
        <translation>Выберите папку резервных копий</translation>
    </message>
    <message>
        <source>inactivity interval before the app is locked (minutes)</source>
        <translation>время бездействия до блокировки программы (минуты)</translation>
    </message>
    <message>
        <source>clear the clipboard after this many seconds (0: never)</source>
        <translation>очищать буфер обмена через столько секунд (0 — никогда)</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>Кошелёк</translation>
    </message>
    <message>
        <source>Protection of this wallet</source>
        <translation>Защита этого кошелька</translation>
    </message>
    <message>
        <source>It is chosen in Change password.</source>
        <translation>Она выбирается в окне «Сменить пароль».</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>from the next start</source>
        <translation>со следующего запуска</translation>
    </message>
    <message>
        <source>This desktop has no system tray.</source>
        <translation>На этом рабочем столе нет системного трея.</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Системный</translation>
    </message>
    <message>
        <source>lock the app when its window is minimised</source>
        <translation>блокировать приложение, когда его окно свёрнуто</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Здоровье</translation>
    </message>
    <message>
        <source>Breached-password list (the SHA-1 list, ordered by hash)</source>
        <translation>Список утёкших паролей (SHA-1, по порядку хешей)</translation>
    </message>
    <message>
        <source>none: breaches are not checked</source>
        <translation>не задан: утечки не проверяются</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Убрать</translation>
    </message>
    <message>
        <source>Passwords are looked up in the file on this computer; nothing is sent anywhere.</source>
        <translation>Пароли ищутся в файле на этом компьютере; ничего никуда не отправляется.</translation>
    </message>
    <message>
        <source>months after which an unchanged password is reported as old</source>
        <translation>через сколько месяцев неизменный пароль считается старым</translation>
    </message>
    <message>
        <source>Select the breached-password list</source>
        <translation>Выберите список утёкших паролей</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Текстовые файлы (*.txt);;Все файлы (*)</translation>
    </message>
    <message>
        <source>List not used</source>
        <translation>Список не принят</translation>
    </message>
    <message>
        <source>Kelvaron keeps this wallet the same on all your computers through a folder that Syncthing, Nextcloud, Dropbox or a USB stick carries between them. Choose the folder, sync now or stop syncing in Tools &gt; Sync.</source>
        <translation>Kelvaron поддерживает этот кошелёк одинаковым на всех ваших компьютерах через папку, которую переносят между ними Syncthing, Nextcloud, Dropbox или USB-накопитель. Выбрать папку, синхронизировать сейчас или прекратить синхронизацию можно в меню Инструменты &gt; Синхронизация.</translation>
    </message>
    <message>
        <source>Auto-type</source>
        <translation>Автонабор</translation>
    </message>
    <message>
        <source>type into any window with a global shortcut</source>
        <translation>набирать в любом окне по сочетанию клавиш</translation>
    </message>
    <message>
        <source>Shortcut:</source>
        <translation>Сочетание:</translation>
    </message>
    <message>
        <source>Pause between keys (ms):</source>
        <translation>Пауза между клавишами (мс):</translation>
    </message>
    <message>
        <source>Edit &gt; Auto-type (Ctrl+Shift+V) types the chosen item into the window that was active before.</source>
        <translation>Правка &gt; Автонабор (Ctrl+Shift+V) набирает выбранную запись в окне, которое было активным до этого.</translation>
    </message>
</context>
<context>
    <name>ProtectionBar</name>
    <message>
        <source>This wallet uses the original protection, which can be guessed quickly if the file is copied.</source>
        <translation>Этот кошелёк использует исходную защиту: если файл скопируют, пароль к нему быстро подберут.</translation>
    </message>
    <message>
        <source>Upgrade...</source>
        <translation>Усилить...</translation>
    </message>
    <message>
        <source>Do not show this again for this wallet</source>
        <translation>Больше не показывать для этого кошелька</translation>
    </message>
    <message>
        <source>This wallet file was changed outside Kelvaron, so it is open read-only: copy out what you need, then restore a backup.</source>
        <translation>Файл кошелька был изменён вне Kelvaron, поэтому он открыт только для чтения: скопируйте нужное, затем восстановите резервную копию.</translation>
    </message>
</context>
<context>
    <name>QrImage</name>
    <message>
        <source>There is no picture to read.</source>
        <translation>Нет картинки для чтения.</translation>
    </message>
    <message>
        <source>No QR code was found in the picture.</source>
        <translation>На картинке не найден QR-код.</translation>
    </message>
</context>
<context>
    <name>RmCommand</name>
    <message>
        <source>Deletes an item or an empty folder.</source>
        <translation>Удаляет запись или пустую папку.</translation>
    </message>
    <message>
        <source>The item or folder.</source>
        <translation>Запись или папка.</translation>
    </message>
    <message>
        <source>the root cannot be deleted</source>
        <translation>корень нельзя удалить</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not empty</source>
        <translation>«%1» не пуста</translation>
    </message>
    <message>
        <source>the deletion could not be written: nothing changed</source>
        <translation>удаление не удалось записать: ничего не изменено</translation>
    </message>
    <message>
        <source>Deleted %1.</source>
        <translation>Удалено: %1.</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>passwords</source>
        <translation>пароли</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Search names and values (Ctrl+F)</source>
        <translation>Поиск по названиям и значениям (Ctrl+F)</translation>
    </message>
    <message>
        <source>Include passwords in search</source>
        <translation>Искать и в паролях</translation>
    </message>
</context>
<context>
    <name>SearchCommand</name>
    <message>
        <source>Finds folders and items by their words.</source>
        <translation>Находит папки и записи по словам.</translation>
    </message>
    <message>
        <source>The words to find.</source>
        <translation>Искомые слова.</translation>
    </message>
    <message>
        <source>nothing matches</source>
        <translation>ничего не найдено</translation>
    </message>
</context>
<context>
    <name>ShowCommand</name>
    <message>
        <source>Shows an item&apos;s fields.</source>
        <translation>Показывает поля записи.</translation>
    </message>
    <message>
        <source>The item.</source>
        <translation>Запись.</translation>
    </message>
    <message>
        <source>Prints the value of the field &lt;label&gt; alone.</source>
        <translation>Выводит только значение поля &lt;label&gt;.</translation>
    </message>
    <message>
        <source>Shows passwords and other secrets.</source>
        <translation>Показывает пароли и другие секреты.</translation>
    </message>
    <message>
        <source>Title: %1</source>
        <translation>Название: %1</translation>
    </message>
    <message>
        <source>Path: %1</source>
        <translation>Путь: %1</translation>
    </message>
    <message>
        <source>Created: %1</source>
        <translation>Создано: %1</translation>
    </message>
    <message>
        <source>Modified: %1</source>
        <translation>Изменено: %1</translation>
    </message>
    <message>
        <source>the item has no field &quot;%1&quot;</source>
        <translation>у записи нет поля «%1»</translation>
    </message>
</context>
<context>
    <name>StrengthMeter</name>
    <message>
        <source>Very weak</source>
        <translation>Очень слабый</translation>
    </message>
    <message>
        <source>Weak</source>
        <translation>Слабый</translation>
    </message>
    <message>
        <source>Fair</source>
        <translation>Средний</translation>
    </message>
    <message>
        <source>Strong</source>
        <translation>Надёжный</translation>
    </message>
    <message>
        <source>Very strong</source>
        <translation>Очень надёжный</translation>
    </message>
    <message>
        <source>%1 · about 10^%2 guesses</source>
        <translation>%1 · около 10^%2 попыток подбора</translation>
    </message>
</context>
<context>
    <name>SyncController</name>
    <message>
        <source>Not synced</source>
        <translation>Не синхронизировано</translation>
    </message>
    <message>
        <source>Take the wallet from the sync folder?</source>
        <translation>Взять кошелёк из папки синхронизации?</translation>
    </message>
    <message>
        <source>The sync folder holds a wallet made on another computer, and this wallet holds only the samples of a new one. Replace this wallet with the one from the sync folder? Its own master password opens it.</source>
        <translation>В папке синхронизации лежит кошелёк, созданный на другом компьютере, а в этом кошельке только образцы нового. Заменить этот кошелёк кошельком из папки синхронизации? Он открывается своим мастер-паролем.</translation>
    </message>
    <message>
        <source>The wallet could not be taken from the sync folder: %1</source>
        <translation>Не удалось взять кошелёк из папки синхронизации: %1</translation>
    </message>
    <message>
        <source>waits for the password of the wallet in the sync folder (Tools &gt; Sync)</source>
        <translation>нужен пароль кошелька в папке синхронизации (Инструменты &gt; Синхронизация)</translation>
    </message>
    <message>
        <source>conflicted copies in the sync folder that could not be opened: %1</source>
        <translation>конфликтные копии в папке синхронизации, которые не удалось открыть: %1</translation>
    </message>
    <message>
        <source>Not synced: %1</source>
        <translation>Не синхронизировано: %1</translation>
    </message>
    <message>
        <source>Not synced yet</source>
        <translation>Ещё не синхронизировано</translation>
    </message>
    <message>
        <source>Synced at %1</source>
        <translation>Синхронизировано в %1</translation>
    </message>
    <message>
        <source>Password of the wallet in the sync folder</source>
        <translation>Пароль кошелька в папке синхронизации</translation>
    </message>
</context>
<context>
    <name>SyncDialog</name>
    <message>
        <source>Synchronization</source>
        <translation>Синхронизация</translation>
    </message>
    <message>
        <source>Keep this wallet the same on all your computers: choose a folder that Syncthing, Nextcloud, Dropbox or a USB stick carries between them. Kelvaron keeps a copy of the wallet there, kelvaron-sync.dat, and merges the changes made on each computer, in both directions. Nothing is sent anywhere else.</source>
        <translation>Пусть этот кошелёк будет одинаковым на всех ваших компьютерах: выберите папку, которую переносят между ними Syncthing, Nextcloud, Dropbox или USB-накопитель. Kelvaron хранит там копию кошелька, kelvaron-sync.dat, и объединяет изменения, сделанные на каждом компьютере, в обе стороны. Больше никуда ничего не отправляется.</translation>
    </message>
    <message>
        <source>Sync folder:</source>
        <translation>Папка синхронизации:</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Состояние:</translation>
    </message>
    <message>
        <source>&amp;Sync now</source>
        <translation>&amp;Синхронизировать</translation>
    </message>
    <message>
        <source>&amp;Choose folder...</source>
        <translation>&amp;Выбрать папку...</translation>
    </message>
    <message>
        <source>S&amp;top syncing</source>
        <translation>&amp;Прекратить синхронизацию</translation>
    </message>
    <message>
        <source>None: this wallet is not synced</source>
        <translation>Нет: этот кошелёк не синхронизируется</translation>
    </message>
    <message>
        <source>Choose the sync folder</source>
        <translation>Выберите папку синхронизации</translation>
    </message>
</context>
<context>
    <name>Synchronizer</name>
    <message>
        <source>the wallet in the sync folder is damaged</source>
        <translation>кошелёк в папке синхронизации повреждён</translation>
    </message>
    <message>
        <source>the file in the sync folder holds more than a wallet&apos;s plain data</source>
        <translation>файл в папке синхронизации содержит не только данные кошелька</translation>
    </message>
    <message>
        <source>the file in the sync folder is too large for a wallet</source>
        <translation>файл в папке синхронизации слишком велик для кошелька</translation>
    </message>
    <message>
        <source>the wallet in the sync folder has missing or damaged key settings</source>
        <translation>у кошелька в папке синхронизации нет параметров ключа или они повреждены</translation>
    </message>
    <message>
        <source>the file in the sync folder is not a Kelvaron wallet, or is not complete</source>
        <translation>файл в папке синхронизации не является кошельком Kelvaron или записан не полностью</translation>
    </message>
    <message>
        <source>the sync folder %1 is not there (is its disk or share connected?)</source>
        <translation>папки синхронизации %1 нет (подключены ли её диск или сетевая папка?)</translation>
    </message>
    <message>
        <source>the wallet is locked</source>
        <translation>кошелёк заблокирован</translation>
    </message>
    <message>
        <source>the wallet is open read-only</source>
        <translation>кошелёк открыт только для чтения</translation>
    </message>
    <message>
        <source>this wallet cannot be read: %1</source>
        <translation>этот кошелёк не читается: %1</translation>
    </message>
    <message>
        <source>the safety backup of this wallet could not be made (is a backup folder chosen, with room in it?)</source>
        <translation>не удалось сделать страховочную копию этого кошелька (выбрана ли папка резервных копий и есть ли в ней место?)</translation>
    </message>
    <message>
        <source>this wallet could not be written</source>
        <translation>этот кошелёк не удалось записать</translation>
    </message>
    <message>
        <source>the copy of the wallet in the sync folder could not be written</source>
        <translation>копию кошелька в папке синхронизации не удалось записать</translation>
    </message>
    <message>
        <source>the wallet in the sync folder changed during the sync; it is merged at the next one</source>
        <translation>кошелёк в папке синхронизации изменился во время синхронизации; он будет объединён при следующей</translation>
    </message>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 не читается</translation>
    </message>
    <message>
        <source>the data folder cannot be written (is the disk full?)</source>
        <translation>в папку данных нельзя записать (диск заполнен?)</translation>
    </message>
    <message>
        <source>the sync folder holds another wallet, not a copy of this one: to bring its entries here, export it there and use File &gt; Import</source>
        <translation>в папке синхронизации другой кошелёк, а не копия этого: чтобы перенести его записи сюда, экспортируйте их там и воспользуйтесь командой Файл &gt; Импорт</translation>
    </message>
    <message>
        <source>the wallet in the sync folder cannot be read: %1</source>
        <translation>кошелёк в папке синхронизации не читается: %1</translation>
    </message>
    <message>
        <source>the wallet in the sync folder was changed outside Kelvaron; it is left as it is</source>
        <translation>кошелёк в папке синхронизации был изменён не программой Kelvaron; он оставлен как есть</translation>
    </message>
    <message>
        <source>the password of the wallet in the sync folder is not known here</source>
        <translation>пароль кошелька в папке синхронизации здесь неизвестен</translation>
    </message>
    <message>
        <source>The wallet in the sync folder has a password of its own. Enter it to sync:</source>
        <translation>У кошелька в папке синхронизации свой пароль. Введите его, чтобы синхронизировать:</translation>
    </message>
    <message>
        <source>Wrong password. Enter the password of the wallet in the sync folder:</source>
        <translation>Неверный пароль. Введите пароль кошелька в папке синхронизации:</translation>
    </message>
</context>
<context>
    <name>TotpCommand</name>
    <message>
        <source>Prints the current one-time password of an item.</source>
        <translation>Выводит текущий одноразовый пароль записи.</translation>
    </message>
    <message>
        <source>The item.</source>
        <translation>Запись.</translation>
    </message>
</context>
<context>
    <name>UnZip</name>
    <message>
        <source>ZIP operation completed successfully.</source>
        <translation>Операция ZIP успешно завершена.</translation>
    </message>
    <message>
        <source>Failed to initialize or load zlib library.</source>
        <translation>Не удалось инициализировать или загрузить библиотеку zlib.</translation>
    </message>
    <message>
        <source>zlib library error.</source>
        <translation>Ошибка библиотеки zlib.</translation>
    </message>
    <message>
        <source>Unable to create or open file.</source>
        <translation>Не удалось создать или открыть файл.</translation>
    </message>
    <message>
        <source>Partially corrupted archive. Some files might be extracted.</source>
        <translation>Архив частично повреждён. Некоторые файлы можно извлечь.</translation>
    </message>
    <message>
        <source>Corrupted archive.</source>
        <translation>Архив повреждён.</translation>
    </message>
    <message>
        <source>Wrong password.</source>
        <translation>Неверный пароль.</translation>
    </message>
    <message>
        <source>No archive has been created yet.</source>
        <translation>Архив ещё не создан.</translation>
    </message>
    <message>
        <source>File or directory does not exist.</source>
        <translation>Файл или папка не существует.</translation>
    </message>
    <message>
        <source>File read error.</source>
        <translation>Ошибка чтения файла.</translation>
    </message>
    <message>
        <source>File write error.</source>
        <translation>Ошибка записи файла.</translation>
    </message>
    <message>
        <source>File seek error.</source>
        <translation>Ошибка позиционирования в файле.</translation>
    </message>
    <message>
        <source>Unable to create a directory.</source>
        <translation>Не удалось создать папку.</translation>
    </message>
    <message>
        <source>Invalid device.</source>
        <translation>Недопустимое устройство.</translation>
    </message>
    <message>
        <source>Invalid or incompatible zip archive.</source>
        <translation>Недопустимый или несовместимый zip-архив.</translation>
    </message>
    <message>
        <source>Inconsistent headers. Archive might be corrupted.</source>
        <translation>Заголовки не согласованы. Архив может быть повреждён.</translation>
    </message>
    <message>
        <source>An entry would be written outside the target folder.</source>
        <translation>Элемент архива был бы записан вне целевой папки.</translation>
    </message>
    <message>
        <source>Unknown error.</source>
        <translation>Неизвестная ошибка.</translation>
    </message>
</context>
<context>
    <name>WalletCommand</name>
    <message>
        <source>Reads the master password from the first line of standard input.</source>
        <translation>Читает мастер-пароль из первой строки стандартного ввода.</translation>
    </message>
    <message>
        <source>Reads the master password from the first line of descriptor &lt;fd&gt;.</source>
        <translation>Читает мастер-пароль из первой строки дескриптора &lt;fd&gt;.</translation>
    </message>
    <message>
        <source>--password-stdin and --password-fd exclude each other</source>
        <translation>--password-stdin и --password-fd исключают друг друга</translation>
    </message>
    <message>
        <source>--password-fd takes a descriptor number</source>
        <translation>--password-fd принимает номер дескриптора</translation>
    </message>
    <message>
        <source>Kelvaron is open: close it or use the window</source>
        <translation>Kelvaron открыт: закройте его или работайте в окне</translation>
    </message>
    <message>
        <source>there is no wallet at %1: start Kelvaron to make one</source>
        <translation>кошелька %1 нет: запустите Kelvaron, чтобы создать его</translation>
    </message>
    <message>
        <source>the wallet file %1 cannot be opened</source>
        <translation>файл кошелька %1 не открывается</translation>
    </message>
    <message>
        <source>the wallet file %1 is in use by another program</source>
        <translation>файл кошелька %1 занят другой программой</translation>
    </message>
    <message>
        <source>the wallet file %1 cannot be used: %2</source>
        <translation>файл кошелька %1 нельзя использовать: %2</translation>
    </message>
    <message>
        <source>Master password: </source>
        <translation>Мастер-пароль: </translation>
    </message>
    <message>
        <source>too many wrong passwords</source>
        <translation>слишком много неверных паролей</translation>
    </message>
    <message>
        <source>wrong password</source>
        <translation>неверный пароль</translation>
    </message>
    <message>
        <source>the wallet file was changed outside Kelvaron: open Kelvaron to restore a backup or to read it</source>
        <translation>файл кошелька изменён вне Kelvaron: откройте Kelvaron, чтобы восстановить резервную копию или прочитать его</translation>
    </message>
    <message>
        <source>the wallet could not be written: nothing changed</source>
        <translation>кошелёк не удалось записать: ничего не изменено</translation>
    </message>
    <message>
        <source>kelvaron-cli: warning: this wallet is older than the one last opened here; if you did not put an older copy in its place yourself, restore your latest backup</source>
        <translation>kelvaron-cli: внимание: этот кошелёк старше того, что последним открывался здесь; если вы сами не подкладывали старую копию, восстановите последнюю резервную копию</translation>
    </message>
</context>
<context>
    <name>WalletPath</name>
    <message>
        <source>&quot;%1&quot;: a backslash may only come before &quot;/&quot; or &quot;\&quot;</source>
        <translation>«%1»: обратная косая черта допустима только перед «/» или «\»</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends with a lone backslash</source>
        <translation>«%1» кончается одиночной обратной косой чертой</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds an empty name</source>
        <translation>в «%1» есть пустое имя</translation>
    </message>
    <message>
        <source>no item or folder has the id %1</source>
        <translation>нет записи или папки с идентификатором %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder, not an item</source>
        <translation>«%1» — папка, а не запись</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not name a new entry</source>
        <translation>«%1» не называет новую запись</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is an item, not a folder</source>
        <translation>«%1» — запись, а не папка</translation>
    </message>
    <message>
        <source>&quot;%1&quot; exists already</source>
        <translation>«%1» уже существует</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not in the wallet</source>
        <translation>«%1» нет в кошельке</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names %2 entries: use one of %3</source>
        <translation>«%1» называет несколько записей (%2): укажите одну из %3</translation>
    </message>
</context>
<context>
    <name>Zip</name>
    <message>
        <source>ZIP operation completed successfully.</source>
        <translation>Операция ZIP успешно завершена.</translation>
    </message>
    <message>
        <source>Failed to initialize or load zlib library.</source>
        <translation>Не удалось инициализировать или загрузить библиотеку zlib.</translation>
    </message>
    <message>
        <source>zlib library error.</source>
        <translation>Ошибка библиотеки zlib.</translation>
    </message>
    <message>
        <source>Unable to create or open file.</source>
        <translation>Не удалось создать или открыть файл.</translation>
    </message>
    <message>
        <source>No archive has been created yet.</source>
        <translation>Архив ещё не создан.</translation>
    </message>
    <message>
        <source>File or directory does not exist.</source>
        <translation>Файл или папка не существует.</translation>
    </message>
    <message>
        <source>File read error.</source>
        <translation>Ошибка чтения файла.</translation>
    </message>
    <message>
        <source>File write error.</source>
        <translation>Ошибка записи файла.</translation>
    </message>
    <message>
        <source>File seek error.</source>
        <translation>Ошибка позиционирования в файле.</translation>
    </message>
    <message>
        <source>The archive would pass the zip limits of 4 GiB and 65,535 entries.</source>
        <translation>Архив превысил бы пределы формата zip: 4 ГиБ и 65 535 элементов.</translation>
    </message>
    <message>
        <source>Unknown error.</source>
        <translation>Неизвестная ошибка.</translation>
    </message>
</context>
<context>
    <name>labels</name>
    <message>
        <source>Kelvaron Labels</source>
        <translation>Метки Kelvaron</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Ссылка</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Телефон</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>A label needs a name.</source>
        <translation>У метки должно быть название.</translation>
    </message>
    <message>
        <source>The label could not be saved.</source>
        <translation>Метку не удалось сохранить.</translation>
    </message>
    <message>
        <source>The label could not be deleted.</source>
        <translation>Метку не удалось удалить.</translation>
    </message>
</context>
</TS>
